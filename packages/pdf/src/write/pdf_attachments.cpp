#include "write/pdf_attachments.h"

#include <exception>

#include "cos/cos_filters.h"
#include "cos/pdf_text.h"
#include "write/pdf_trees.h"

namespace quorvel::pdf {
namespace {

// The entry resolved, when it is there.
std::optional<CosObject> resolvedEntry(const PdfEditDocument& document, const CosDict& dict, std::string_view key) {
    const CosObject* value = dict.get(key);
    return value == nullptr ? std::nullopt : document.resolve(*value);
}

std::optional<Bytes> decodedFile(const PdfEditDocument& document, const CosDict& filespec) {
    const auto ef = filespec.get("EF") != nullptr ? document.resolveDict(*filespec.get("EF")) : std::nullopt;
    if (!ef) {
        return std::nullopt;
    }
    const CosObject* entry = ef->get("UF") != nullptr ? ef->get("UF") : ef->get("F");
    if (entry == nullptr) {
        return std::nullopt;
    }
    const auto stream = document.resolve(*entry);
    if (!stream || !stream->isStream()) {
        return std::nullopt;
    }
    try {
        return CosFilters::decode(stream->asStream(), [&document](const CosObject& value) {
            return document.resolve(value).value_or(CosObject());
        });
    } catch (const std::exception&) {
        return std::nullopt;  // a broken file is left out; the others are still listed
    }
}

}  // namespace

std::string PdfAttachment::toString() const {
    return "PdfAttachment(" + name + ", " + std::to_string(data.size()) + " bytes)";
}

std::optional<std::vector<std::pair<std::string, CosObject>>> PdfAttachments::entries(
    const PdfEditDocument& document) {
    const CosDict catalog = document.catalog();
    const auto names = catalog.get("Names") != nullptr ? document.resolveDict(*catalog.get("Names")) : std::nullopt;
    if (!names) {
        return std::nullopt;
    }
    const CosObject* root = names->get("EmbeddedFiles");
    if (root == nullptr) {
        return std::vector<std::pair<std::string, CosObject>>{};
    }
    return PdfTrees::readNameTree(document, *root);
}

std::vector<PdfAttachment> PdfAttachments::read(const PdfEditDocument& document) {
    std::vector<PdfAttachment> out;
    const auto pairs = entries(document);
    if (!pairs) {
        return out;
    }
    for (const auto& [key, value] : *pairs) {
        const auto filespec = document.resolveDict(value);
        if (!filespec) {
            continue;
        }
        auto data = decodedFile(document, *filespec);
        if (!data) {
            continue;
        }
        std::string name;
        const auto uf = resolvedEntry(document, *filespec, "UF");
        const auto f = resolvedEntry(document, *filespec, "F");
        if (uf && uf->isString()) {
            name = PdfText::decode(uf->asString());
        } else if (f && f->isString()) {
            name = PdfText::decode(f->asString());
        } else {
            name = PdfText::decodeBytes(std::span(reinterpret_cast<const std::uint8_t*>(key.data()), key.size()));
        }
        out.push_back(PdfAttachment{std::move(name), std::move(*data)});
    }
    return out;
}

}  // namespace quorvel::pdf
