#include "write/pdf_info.h"

#include <array>
#include <string_view>
#include <utility>

#include "cos/pdf_text.h"

namespace quorvel::pdf {

namespace {

using Field = std::optional<std::string> PdfInfo::*;

constexpr std::array<std::pair<std::string_view, Field>, 8> kFields{{
    {"Title", &PdfInfo::title},
    {"Author", &PdfInfo::author},
    {"Subject", &PdfInfo::subject},
    {"Keywords", &PdfInfo::keywords},
    {"Creator", &PdfInfo::creator},
    {"Producer", &PdfInfo::producer},
    {"CreationDate", &PdfInfo::creationDate},
    {"ModDate", &PdfInfo::modDate},
}};

std::optional<CosDict> infoDict(const PdfEditDocument& document) {
    const CosObject* info = document.trailer().get("Info");
    return info != nullptr ? document.resolveDict(*info) : std::nullopt;
}

CosObject textString(const std::string& text) { return CosString{PdfText::encode(text), false}; }

}  // namespace

PdfInfo PdfInfo::read(const PdfEditDocument& document) {
    PdfInfo out;
    const auto dict = infoDict(document);
    if (!dict) {
        return out;
    }
    for (const auto& [key, value] : *dict) {
        const auto resolved = document.resolve(value);
        if (!resolved || !resolved->isString()) {
            continue;
        }
        std::string text = PdfText::decode(resolved->asString());
        bool standard = false;
        for (const auto& [name, field] : kFields) {
            if (key == name) {
                out.*field = std::move(text);
                standard = true;
                break;
            }
        }
        if (!standard) {
            out.custom.insert_or_assign(key, std::move(text));
        }
    }
    return out;
}

void PdfInfo::applyTo(PdfEditDocument& document) const {
    CosDict dict = infoDict(document).value_or(CosDict{});
    for (const auto& [name, field] : kFields) {
        if (const auto& value = this->*field) {
            dict.set(std::string(name), textString(*value));
        }
    }
    for (const auto& [key, value] : custom) {
        dict.set(key, textString(value));
    }
    document.setInfo(dict);
}

}  // namespace quorvel::pdf
