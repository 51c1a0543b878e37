#pragma once

#include <map>
#include <optional>
#include <string>

#include "write/pdf_edit_document.h"

namespace quorvel::pdf {

// Document information (the trailer's /Info dictionary) as text. Dates are kept as written
// ("D:20240131120000Z").
struct PdfInfo {
    std::optional<std::string> title;
    std::optional<std::string> author;
    std::optional<std::string> subject;
    std::optional<std::string> keywords;
    std::optional<std::string> creator;
    std::optional<std::string> producer;
    std::optional<std::string> creationDate;
    std::optional<std::string> modDate;
    // Further entries by key (without the solidus).
    std::map<std::string, std::string> custom;

    // The entries of the document's information dictionary whose values are strings; the
    // others stay none (or out of `custom`).
    static PdfInfo read(const PdfEditDocument& document);
    // Writes the entries that are set as text strings into the document's information
    // dictionary, creating it when there is none; other entries stay as they are.
    void applyTo(PdfEditDocument& document) const;

    friend bool operator==(const PdfInfo&, const PdfInfo&) = default;
};

}  // namespace quorvel::pdf
