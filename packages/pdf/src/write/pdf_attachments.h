#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "cos/cos_object.h"
#include "write/pdf_edit_document.h"

namespace quorvel::pdf {

// One embedded file: its name (/UF, else /F, else the tree key, decoded) and decoded contents.
struct PdfAttachment {
    std::string name;
    Bytes data;

    // "PdfAttachment(" + name + ", " + byte count + " bytes)".
    std::string toString() const;

    friend bool operator==(const PdfAttachment&, const PdfAttachment&) = default;
};

// The files of the catalog's /Names /EmbeddedFiles tree (files only attached to annotations are
// not listed).
class PdfAttachments {
public:
    // In tree order. A malformed entry (no Filespec dictionary, no embedded stream, data that
    // cannot be decoded) is skipped; a missing catalog propagates.
    static std::vector<PdfAttachment> read(const PdfEditDocument& document);

private:
    // The EmbeddedFiles pairs; none when the catalog has no /Names dictionary.
    static std::optional<std::vector<std::pair<std::string, CosObject>>> entries(const PdfEditDocument& document);
};

}  // namespace quorvel::pdf
