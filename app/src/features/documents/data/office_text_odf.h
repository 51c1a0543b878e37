#pragma once

#include <string>
#include <string_view>

namespace quorvel::documents {

class OfficeTextPackage;

// Whether the package is an OpenDocument file: its "mimetype" entry names an
// "application/vnd.oasis.opendocument" type.
bool isOpenDocumentPackage(OfficeTextPackage& package);

// The text of an OpenDocument text, spreadsheet or presentation (ODT, ODS, ODP and their
// templates) from its "content.xml": paragraphs and headings one per line, table rows as cells
// joined by tabs, blank rows dropped, annotations left out. "" when the bytes are not such a
// package or it holds no text; a damaged package or a passed limit throws.
std::string extractOdfText(std::string_view bytes);

}  // namespace quorvel::documents
