#include "features/documents/data/office_text_odf.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <vector>

#include "features/documents/data/office_text_format.h"
#include "features/documents/data/office_text_normalize.h"
#include "features/documents/data/office_text_package.h"
#include "xml/xml_document.h"
#include "xml/xml_element.h"
#include "xml/xml_leaf_nodes.h"
#include "xml/xml_parse.h"

namespace quorvel::documents {

namespace {

using xml::XmlElement;

// A repeated blank ("text:s c=…") or repeated cell expands at most this far: a hostile count
// must not turn a small part into a huge text.
constexpr std::uint64_t kMaxOdfRepeat = 64;

constexpr std::string_view kOpenDocumentMime = "application/vnd.oasis.opendocument";

std::uint64_t repeatCount(const XmlElement& element, std::string_view attribute) {
    const auto value = element.attributeValue(attribute);
    if (!value || value->empty() || value->size() > 9) {
        return 1;
    }
    std::uint64_t count = 0;
    for (const char c : *value) {
        if (c < '0' || c > '9') {
            return 1;
        }
        count = count * 10 + static_cast<std::uint64_t>(c - '0');
    }
    return count == 0 ? 1 : std::min(count, kMaxOdfRepeat);
}

void walkOdfParagraph(const xml::XmlParentNode& node, std::string& buffer) {
    for (const auto& child : node.children()) {
        if (child->type() == xml::XmlNodeType::text || child->type() == xml::XmlNodeType::cdata) {
            buffer += static_cast<const xml::XmlCharacterData&>(*child).text();
            continue;
        }
        const XmlElement* element = child->asElement();
        if (element == nullptr) {
            continue;
        }
        const std::string_view local = element->localName();
        if (local == "s") {
            buffer.append(repeatCount(*element, "text:c"), ' ');
        } else if (local == "tab") {
            buffer += '\t';
        } else if (local == "line-break") {
            buffer += '\n';
        } else if (local == "annotation" || local == "note-citation" || local == "tracked-changes") {
            continue;
        } else if (local == "note-body" || local == "note") {
            continue;
        } else {
            walkOdfParagraph(*element, buffer);
        }
    }
}

void collectOdfBlocks(const XmlElement& element, std::vector<std::string>& lines);

std::string odfCellText(const XmlElement& cell) {
    std::vector<std::string> lines;
    for (const XmlElement* child : cell.childElements()) {
        collectOdfBlocks(*child, lines);
    }
    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        text += (i > 0 ? "\n" : "") + lines[i];
    }
    return trimUnicodeWhiteSpace(text);
}

void collectOdfBlocks(const XmlElement& element, std::vector<std::string>& lines) {
    const std::string_view local = element.localName();
    if (local == "annotation" || local == "tracked-changes" || local == "notes") {
        return;
    }
    if (local == "p" || local == "h") {
        std::string buffer;
        walkOdfParagraph(element, buffer);
        if (auto text = normalizeExtractedText(buffer)) {
            lines.push_back(std::move(*text));
        }
        return;
    }
    if (local == "table-row") {
        std::string row;
        bool first = true;
        for (const XmlElement* cell : element.childElements()) {
            if (cell->localName() != "table-cell" && cell->localName() != "covered-table-cell") {
                continue;
            }
            const std::string text = odfCellText(*cell);
            const std::uint64_t repeats = text.empty() ? 1 : repeatCount(*cell, "table:number-columns-repeated");
            for (std::uint64_t i = 0; i < repeats; ++i) {
                row += (first ? "" : "\t") + text;
                first = false;
            }
        }
        std::string trimmed = trimUnicodeWhiteSpaceEnd(row);
        if (holdsMoreThanWhiteSpace(trimmed)) {
            lines.push_back(std::move(trimmed));
        }
        return;
    }
    for (const XmlElement* child : element.childElements()) {
        collectOdfBlocks(*child, lines);
    }
}

}  // namespace

bool isOpenDocumentPackage(OfficeTextPackage& package) {
    zip::ZipEntry* mimetype = package.find("mimetype");
    if (mimetype == nullptr || mimetype->size() > 256) {
        return false;
    }
    const std::string type = package.readPart(*mimetype);
    return type.substr(0, kOpenDocumentMime.size()) == kOpenDocumentMime;
}

std::string extractOdfText(std::string_view bytes) {
    if (bytes.size() < 4 || !startsWithZipSignature(bytes)) {
        return {};
    }
    OfficeTextPackage package(bytes);
    zip::ZipEntry* content = package.find("content.xml");
    if (content == nullptr || !isOpenDocumentPackage(package)) {
        return {};
    }
    const auto document = xml::parseXmlBytes(package.readPart(*content), xml::XmlMalformedUtf8::replace);
    std::vector<std::string> lines;
    if (const XmlElement* root = document->rootElement()) {
        collectOdfBlocks(*root, lines);
    }
    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        text += (i > 0 ? "\n" : "") + lines[i];
    }
    return text;
}

}  // namespace quorvel::documents
