#include "security/pdf_protection.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "cos/cos_parser.h"
#include "security/digest.h"
#include "write/pdf_writer.h"

namespace quorvel::pdf {
namespace {

constexpr std::string_view kPdfHeaderPrefix = "%PDF-";

// How the copy treats each string and stream: encrypted with a handler, or as read.
struct CopyWalk {
    const CosDocument& document;
    const StandardSecurityHandler* encryptWith = nullptr;
    // The old Encrypt dictionary's object, left out of a decrypted copy.
    std::optional<std::uint32_t> skip;
};

CosObject transform(const CosObject& value, const StandardSecurityHandler& handler, CosRef ref, int depth);

CosDict transformDict(const CosDict& dict, const StandardSecurityHandler& handler, CosRef ref, int depth) {
    CosDict out;
    for (const auto& [key, item] : dict) {
        out.set(key, transform(item, handler, ref, depth + 1));
    }
    return out;
}

// Objects nest no deeper than the parser allows; anything deeper is copied unchanged.
CosObject transform(const CosObject& value, const StandardSecurityHandler& handler, CosRef ref, int depth) {
    if (depth > CosParser::kMaxNestingDepth) {
        return value;
    }
    if (const auto* string = value.getIf<CosString>()) {
        return CosString{handler.encryptString(ref.number, ref.generation, string->bytes), string->hex};
    }
    if (const auto* array = value.getIf<CosArray>()) {
        CosArray out;
        out.reserve(array->size());
        for (const CosObject& item : *array) {
            out.push(transform(item, handler, ref, depth + 1));
        }
        return out;
    }
    if (const auto* dict = value.getIf<CosDict>()) {
        return transformDict(*dict, handler, ref, depth);
    }
    if (const auto* stream = value.getIf<CosStream>()) {
        return CosStream(transformDict(stream->dict(), handler, ref, depth),
                         handler.encryptStream(ref.number, ref.generation, stream->data()));
    }
    return value;
}

// A decrypted stream no longer passes through a /Crypt filter: drop it from /Filter and its
// parameters from /DecodeParms.
void dropCryptFilter(CosDict& dict) {
    const CosObject* filter = dict.get("Filter");
    if (filter == nullptr) {
        return;
    }
    if (filter->isName("Crypt")) {
        dict.remove("Filter");
        dict.remove("DecodeParms");
        return;
    }
    if (!filter->isArray() || filter->asArray().empty() || !filter->asArray()[0].isName("Crypt")) {
        return;
    }
    const auto rest = [](const CosArray& array) {
        return CosArray(CosArray::Items(array.begin() + 1, array.end()));
    };
    CosArray filters = rest(filter->asArray());
    dict.set("Filter", std::move(filters));
    if (const CosObject* parms = dict.get("DecodeParms"); parms != nullptr && parms->isArray() &&
                                                           !parms->asArray().empty()) {
        CosArray remaining = rest(parms->asArray());
        dict.set("DecodeParms", std::move(remaining));
    }
}

std::vector<PdfFileObject> copyObjects(const CopyWalk& walk, std::uint32_t& highest) {
    std::vector<std::uint32_t> numbers = walk.document.objectNumbers();
    std::sort(numbers.begin(), numbers.end());
    numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
    highest = numbers.empty() ? 0 : numbers.back();

    std::vector<PdfFileObject> out;
    out.reserve(numbers.size());
    for (const std::uint32_t number : numbers) {
        if (number == 0 || number == walk.skip) {
            continue;
        }
        std::optional<CosObject> object = walk.document.object(number);
        if (!object || isCrossReferenceOrObjectStream(*object)) {
            continue;
        }
        const XrefEntry* entry = walk.document.xref().find(number);
        const std::uint32_t generation =
            entry != nullptr && entry->kind == XrefEntry::Kind::InFile ? entry->generation : 0;
        const CosRef ref{number, generation};
        if (walk.encryptWith != nullptr) {
            object = transform(*object, *walk.encryptWith, ref, 0);
        } else if (object->isStream()) {
            dropCryptFilter(object->asStream().dict());
        }
        out.push_back(PdfFileObject{ref, std::move(*object)});
    }
    return out;
}

// The trailer's /ID when it is an array of two strings.
std::optional<CosArray> fileId(const CosDocument& document) {
    const CosObject* id = document.trailer().get("ID");
    if (id == nullptr) {
        return std::nullopt;
    }
    const auto array = document.resolveArray(*id);
    if (!array || array->size() != 2 || !(*array)[0].isString() || !(*array)[1].isString()) {
        return std::nullopt;
    }
    return array;
}

CosDict copyTrailer(const CosDocument& document) {
    CosDict trailer;
    for (const char* key : {"Root", "Info"}) {
        if (const CosObject* value = document.trailer().get(key); value != nullptr && !value->isNull()) {
            trailer.set(key, *value);
        }
    }
    return trailer;
}

PdfWriteOptions classicTable() {
    PdfWriteOptions options;
    options.objectStreams = false;
    options.xrefStream = false;
    return options;
}

bool isHeader(std::string_view header) {
    return header.size() >= kPdfHeaderPrefix.size() && header.substr(0, kPdfHeaderPrefix.size()) == kPdfHeaderPrefix;
}

}  // namespace

Bytes PdfProtection::protect(const CosDocument& document, std::string_view header,
                             const std::optional<std::string>& ownerPassword, PdfPermissions permissions,
                             std::string_view userPassword, RandomFill random) {
    if (document.securityHandler() != nullptr) {
        throw std::invalid_argument("protect takes a plaintext document");
    }
    const StandardSecurityHandler handler =
        StandardSecurityHandler::create(ownerPassword, permissions, userPassword, std::move(random));
    // Revision 6 needs PDF 2.0 readers in principle, but 1.7 with the Adobe extension is what
    // readers expect; older headers are raised, newer ones kept.
    const std::string_view chosen = !isHeader(header) || header < kDefaultHeader ? kDefaultHeader : header;
    return encryptedCopy(document, handler, handler.encryptDict(), chosen);
}

Bytes PdfProtection::encryptedCopy(const CosDocument& document, const StandardSecurityHandler& handler,
                                   const CosDict& encryptDict, std::string_view header) {
    std::uint32_t highest = 0;
    std::vector<PdfFileObject> objects = copyObjects(CopyWalk{document, &handler, std::nullopt}, highest);
    const CosRef encryptRef{highest + 1, 0};
    objects.push_back(PdfFileObject{encryptRef, encryptDict});

    CosDict trailer = copyTrailer(document);
    if (auto id = fileId(document)) {
        trailer.set("ID", std::move(*id));
    } else {
        // Encrypted files must carry an identifier; one from the content keeps the copy repeatable.
        const CosString first{md5(document.bytes()), true};
        trailer.set("ID", CosArray{first, first});
    }
    trailer.set("Encrypt", encryptRef);
    return writePdfFile(header, objects, trailer, classicTable());
}

Bytes PdfProtection::plaintextCopy(const CosDocument& document) {
    CopyWalk walk{document, nullptr, std::nullopt};
    if (const CosObject* encrypt = document.trailer().get("Encrypt"); encrypt != nullptr && encrypt->isRef()) {
        walk.skip = encrypt->asRef().number;
    }
    std::uint32_t highest = 0;
    const std::vector<PdfFileObject> objects = copyObjects(walk, highest);
    CosDict trailer = copyTrailer(document);
    if (auto id = fileId(document)) {
        trailer.set("ID", std::move(*id));
    }
    return writePdfFile(header(document.bytes()), objects, trailer, classicTable());
}

std::string PdfProtection::header(std::span<const std::uint8_t> bytes) {
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()),
                                std::min(bytes.size(), CosDocument::kHeaderSearchBytes + kPdfHeaderPrefix.size() + 8));
    const std::size_t at = text.find(kPdfHeaderPrefix);
    if (at == std::string_view::npos || at >= CosDocument::kHeaderSearchBytes) {
        return std::string(kDefaultHeader);
    }
    const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    std::size_t end = at + kPdfHeaderPrefix.size();
    const std::size_t majorStart = end;
    while (end < text.size() && isDigit(text[end])) {
        ++end;
    }
    if (end == majorStart || end >= text.size() || text[end] != '.') {
        return std::string(kDefaultHeader);
    }
    const std::size_t minorStart = ++end;
    while (end < text.size() && isDigit(text[end])) {
        ++end;
    }
    if (end == minorStart) {
        return std::string(kDefaultHeader);
    }
    return std::string(text.substr(at, end - at));
}

}  // namespace quorvel::pdf
