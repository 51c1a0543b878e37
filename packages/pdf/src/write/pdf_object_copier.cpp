#include "write/pdf_object_copier.h"

#include <string_view>

namespace quorvel::pdf {

namespace {

// Objects one document's pages share; duplicating them within the document gains nothing.
bool isSharedType(const std::optional<std::string>& type) {
    static constexpr std::string_view kShared[] = {"Font", "FontDescriptor", "ExtGState", "Encoding"};
    if (!type) {
        return false;
    }
    for (const std::string_view shared : kShared) {
        if (*type == shared) {
            return true;
        }
    }
    return false;
}

std::optional<std::string> typeOf(const CosObject& object) {
    if (const auto* dict = object.getIf<CosDict>()) {
        return dict->name("Type");
    }
    if (const auto* stream = object.getIf<CosStream>()) {
        return stream->dict().name("Type");
    }
    return std::nullopt;
}

}  // namespace

PdfObjectCopier::PdfObjectCopier(const PdfEditDocument& source, PdfEditDocument& target)
    : source_(source), target_(target) {}

CosObject PdfObjectCopier::copy(const CosObject& value) {
    CosObject out = copyValue(value, 0);
    flush();
    return out;
}

CosRef PdfObjectCopier::copyAs(std::uint32_t number, CosObject content) {
    const CosRef ref = target_.add(CosObject());
    memo_.try_emplace(number, ref);
    pending_.emplace_back(std::move(content), ref);
    return ref;
}

void PdfObjectCopier::flush() {
    while (!pending_.empty()) {
        auto [content, ref] = std::move(pending_.front());
        pending_.pop_front();
        target_.set(ref, copyValue(content, 0));
    }
}

std::optional<CosRef> PdfObjectCopier::copied(std::uint32_t number) const {
    if (const auto it = memo_.find(number); it != memo_.end()) {
        return it->second;
    }
    return std::nullopt;
}

CosObject PdfObjectCopier::copyValue(const CosObject& value, int depth) {
    if (depth > kMaxDirectDepth) {
        return CosObject();
    }
    if (const auto* ref = value.getIf<CosRef>()) {
        return copyRef(*ref);
    }
    if (const auto* array = value.getIf<CosArray>()) {
        CosArray out;
        out.reserve(array->size());
        for (const CosObject& item : *array) {
            out.push(copyValue(item, depth + 1));
        }
        return out;
    }
    if (const auto* dict = value.getIf<CosDict>()) {
        return copyDict(*dict, depth);
    }
    if (const auto* stream = value.getIf<CosStream>()) {
        return CosStream(copyDict(stream->dict(), depth), stream->sharedData());
    }
    return value;
}

CosDict PdfObjectCopier::copyDict(const CosDict& dict, int depth) {
    CosDict out;
    for (const auto& [key, item] : dict) {
        out.set(key, copyValue(item, depth + 1));
    }
    return out;
}

CosObject PdfObjectCopier::copyRef(const CosRef& ref) {
    if (const auto it = memo_.find(ref.number); it != memo_.end()) {
        return it->second;
    }
    const auto object = source_.object(ref.number);
    if (!object || object->isNull()) {
        return CosObject();
    }
    if (isPageObject(ref.number, *object)) {
        if (sameDocument()) {
            return ref;
        }
        return CosObject();
    }
    if (sameDocument() && isSharedType(typeOf(*object))) {
        memo_.emplace(ref.number, ref);
        return ref;
    }
    return copyAs(ref.number, *object);
}

bool PdfObjectCopier::isPageObject(std::uint32_t number, const CosObject& object) {
    if (typeOf(object) == "Pages") {
        return true;
    }
    if (!sourcePages_) {
        sourcePages_.emplace();
        for (const CosRef& page : source_.pageRefs()) {
            sourcePages_->insert(page.number);
        }
    }
    return sourcePages_->contains(number);
}

}  // namespace quorvel::pdf
