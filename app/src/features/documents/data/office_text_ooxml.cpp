#include "features/documents/data/office_text_ooxml.h"

#include <cstdint>
#include <exception>
#include <memory>
#include <unordered_set>

#include "features/documents/data/office_text_format.h"
#include "features/documents/data/office_text_normalize.h"
#include "features/documents/data/office_text_package.h"
#include "text/ascii_case.h"
#include "xml/xml_document.h"
#include "xml/xml_element.h"
#include "xml/xml_leaf_nodes.h"
#include "xml/xml_parse.h"
#include "text/join.h"

namespace quorvel::documents {

namespace {

using xml::XmlElement;

std::unique_ptr<xml::XmlDocument> parsePart(std::string_view bytes) {
    return xml::parseXmlBytes(bytes, xml::XmlMalformedUtf8::replace);
}

void appendTextContent(const xml::XmlParentNode& node, std::string& out) {
    for (const auto& child : node.children()) {
        switch (child->type()) {
        case xml::XmlNodeType::text:
        case xml::XmlNodeType::cdata:
            out += static_cast<const xml::XmlCharacterData&>(*child).text();
            break;
        case xml::XmlNodeType::element:
            appendTextContent(*child->asElement(), out);
            break;
        default:
            break;
        }
    }
}

std::string normalizedOrEmpty(std::string_view text) { return normalizeExtractedText(text).value_or(std::string()); }

void appendBlock(std::string& buffer, std::string_view text) {
    if (!buffer.empty() && buffer.back() != '\n') {
        buffer.push_back('\n');
    }
    buffer += text;
}

const XmlElement* firstChildByLocalName(const XmlElement& element, std::string_view local) {
    for (const XmlElement* child : element.childElements()) {
        if (child->localName() == local) {
            return child;
        }
    }
    return nullptr;
}

const XmlElement* firstDescendantByLocalName(const XmlElement& element, std::string_view local) {
    for (const XmlElement* child : element.childElements()) {
        if (child->localName() == local) {
            return child;
        }
        if (const XmlElement* found = firstDescendantByLocalName(*child, local)) {
            return found;
        }
    }
    return nullptr;
}

void appendDescendantTexts(const XmlElement& element, std::string_view local, std::string& out) {
    for (const XmlElement* child : element.childElements()) {
        if (child->localName() == local) {
            appendTextContent(*child, out);
        } else {
            appendDescendantTexts(*child, local, out);
        }
    }
}

// ---- DOCX ----

void collectDocxBlocks(const XmlElement& element, std::vector<std::string>& lines);
std::string docxParagraphText(const XmlElement& paragraph);

std::vector<std::string> docxTableRows(const XmlElement& table) {
    std::vector<std::string> rows;
    for (const XmlElement* row : table.childElements()) {
        if (row->localName() != "tr") {
            continue;
        }
        std::vector<std::string> cells;
        for (const XmlElement* cell : row->childElements()) {
            if (cell->localName() != "tc") {
                continue;
            }
            std::vector<std::string> lines;
            for (const XmlElement* child : cell->childElements()) {
                collectDocxBlocks(*child, lines);
            }
            cells.push_back(trimUnicodeWhiteSpace(text::join(lines, "\n")));
        }
        std::string text = trimUnicodeWhiteSpaceEnd(text::join(cells, "\t"));
        if (holdsMoreThanWhiteSpace(text)) {
            rows.push_back(std::move(text));
        }
    }
    return rows;
}

void collectDocxBlocks(const XmlElement& element, std::vector<std::string>& lines) {
    const std::string_view local = element.localName();
    if (local == "tbl") {
        for (std::string& row : docxTableRows(element)) {
            lines.push_back(std::move(row));
        }
        return;
    }
    if (local == "p") {
        std::string text = docxParagraphText(element);
        if (!text.empty()) {
            lines.push_back(std::move(text));
        }
        return;
    }
    for (const XmlElement* child : element.childElements()) {
        collectDocxBlocks(*child, lines);
    }
}

bool skippedInParagraph(std::string_view local) {
    static const std::unordered_set<std::string_view> kSkipped{"del",      "delText",   "instrText", "bookmarkStart", "bookmarkEnd",
                                                              "proofErr", "permStart", "permEnd",   "fldChar"};
    return kSkipped.contains(local);
}

void walkDocxParagraph(const XmlElement& element, const XmlElement& paragraph, std::string& buffer) {
    const std::string_view local = element.localName();
    if (skippedInParagraph(local)) {
        return;
    }
    if (local == "t") {
        appendTextContent(element, buffer);
    } else if (local == "tab") {
        buffer += '\t';
    } else if (local == "br" || local == "cr") {
        buffer += '\n';
    } else if (local == "noBreakHyphen" || local == "softHyphen") {
        buffer += '-';
    } else if (local == "sym") {
        if (const auto symbol = decodeWordSymbol(element); symbol && !symbol->empty()) {
            buffer += *symbol;
        }
    } else if (local == "tbl") {
        const std::vector<std::string> rows = docxTableRows(element);
        if (!rows.empty()) {
            appendBlock(buffer, text::join(rows, "\n"));
        }
    } else if (local == "p" && &element != &paragraph) {
        const std::string nested = docxParagraphText(element);
        if (!nested.empty()) {
            appendBlock(buffer, nested);
        }
    } else {
        for (const XmlElement* child : element.childElements()) {
            walkDocxParagraph(*child, paragraph, buffer);
        }
    }
}

std::string docxParagraphText(const XmlElement& paragraph) {
    std::string buffer;
    walkDocxParagraph(paragraph, paragraph, buffer);
    return normalizedOrEmpty(buffer);
}

// ---- PPTX ----

std::string pptxParagraphText(const XmlElement& paragraph);

void walkPptxParagraph(const XmlElement& element, std::string& buffer) {
    const std::string_view local = element.localName();
    if (local == "t") {
        appendTextContent(element, buffer);
    } else if (local == "br") {
        buffer += '\n';
    } else if (local == "tab") {
        buffer += '\t';
    } else if (local == "fld") {
        const std::string text = xmlTextContent(element);
        if (holdsMoreThanWhiteSpace(text)) {
            buffer += text;
        }
    } else {
        for (const XmlElement* child : element.childElements()) {
            walkPptxParagraph(*child, buffer);
        }
    }
}

std::string pptxParagraphText(const XmlElement& paragraph) {
    std::string buffer;
    for (const XmlElement* child : paragraph.childElements()) {
        walkPptxParagraph(*child, buffer);
    }
    return normalizedOrEmpty(buffer);
}

void collectPptxBlocks(const XmlElement& element, std::vector<std::string>& lines) {
    if (element.localName() == "p") {
        std::string text = pptxParagraphText(element);
        if (!text.empty()) {
            lines.push_back(std::move(text));
        }
        return;
    }
    for (const XmlElement* child : element.childElements()) {
        collectPptxBlocks(*child, lines);
    }
}

// ---- XLSX ----

std::vector<std::string> xlsxSharedStrings(OfficeTextPackage& package) {
    std::vector<std::string> strings;
    zip::ZipEntry* entry = package.find("xl/sharedStrings.xml");
    if (entry == nullptr) {
        return strings;
    }
    try {
        const auto document = parsePart(package.readPart(*entry));
        const XmlElement* root = document->rootElement();
        if (root == nullptr) {
            return strings;
        }
        for (const XmlElement* item : root->childElements()) {
            if (item->localName() != "si") {
                continue;
            }
            std::string text;
            appendDescendantTexts(*item, "t", text);
            strings.push_back(std::move(text));
        }
    } catch (const std::exception&) {
        // Ends this part only.
    }
    return strings;
}

std::optional<std::int64_t> parseInteger(std::string_view text) {
    const std::string trimmed = trimUnicodeWhiteSpace(text);
    std::string_view digits = trimmed;
    bool negative = false;
    if (!digits.empty() && (digits.front() == '-' || digits.front() == '+')) {
        negative = digits.front() == '-';
        digits.remove_prefix(1);
    }
    if (digits.empty() || digits.size() > 18) {
        return std::nullopt;
    }
    std::int64_t value = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        value = value * 10 + (c - '0');
    }
    return negative ? -value : value;
}

std::string xlsxCellText(const XmlElement& cell, const std::vector<std::string>& shared) {
    const std::string type(cell.attributeValue("t").value_or(""));
    const XmlElement* value = firstChildByLocalName(cell, "v");
    const XmlElement* inlineString = firstChildByLocalName(cell, "is");
    if (type == "s" && value != nullptr) {
        const auto index = parseInteger(xmlTextContent(*value));
        if (!index || *index < 0 || static_cast<std::uint64_t>(*index) >= shared.size()) {
            return {};
        }
        return shared[static_cast<std::size_t>(*index)];
    }
    if (type == "inlineStr" && inlineString != nullptr) {
        const XmlElement* text = firstDescendantByLocalName(*inlineString, "t");
        return text == nullptr ? std::string() : xmlTextContent(*text);
    }
    if (type == "b" && value != nullptr) {
        return xmlTextContent(*value) == "1" ? "TRUE" : "FALSE";
    }
    return value == nullptr ? std::string() : xmlTextContent(*value);
}

std::string xlsxSheetText(std::string_view partBytes, const std::vector<std::string>& shared) {
    const auto document = parsePart(partBytes);
    const XmlElement* root = document->rootElement();
    if (root == nullptr) {
        return {};
    }
    const XmlElement* sheetData = root->localName() == "sheetData" ? root : firstDescendantByLocalName(*root, "sheetData");
    if (sheetData == nullptr) {
        return {};
    }
    std::vector<std::string> rows;
    for (const XmlElement* row : sheetData->childElements()) {
        if (row->localName() != "row") {
            continue;
        }
        std::vector<std::string> cells;
        for (const XmlElement* cell : row->childElements()) {
            if (cell->localName() == "c") {
                cells.push_back(xlsxCellText(*cell, shared));
            }
        }
        std::string text = trimUnicodeWhiteSpaceEnd(text::join(cells, "\t"));
        if (holdsMoreThanWhiteSpace(text)) {
            rows.push_back(std::move(text));
        }
    }
    return text::join(rows, "\n");
}

bool isPackage(std::string_view bytes) { return bytes.size() >= 4 && startsWithZipSignature(bytes); }

std::vector<std::string> partTexts(OfficeTextPackage& package, std::string_view prefix,
                                   std::string (*extract)(std::string_view)) {
    std::vector<std::string> texts;
    for (zip::ZipEntry* part : package.sortedParts(prefix)) {
        std::string text = extract(package.readPart(*part));
        if (!text.empty()) {
            texts.push_back(std::move(text));
        }
    }
    return texts;
}

}  // namespace

std::string xmlTextContent(const xml::XmlElement& element) {
    std::string out;
    appendTextContent(element, out);
    return out;
}

std::optional<std::string> decodeWordSymbol(const xml::XmlElement& symbol) {
    std::optional<std::string_view> value;
    if (symbol.name().hasPrefix()) {
        value = symbol.attributeValue(std::string(symbol.prefix()) + ":char");
    }
    if (!value) {
        value = symbol.attributeValue("char");
    }
    if (!value) {
        value = symbol.attributeValue("w:char");
    }
    if (!value || value->empty()) {
        return std::nullopt;
    }
    std::string digits;
    for (std::size_t i = 0; i < value->size(); ++i) {
        if (value->substr(i, 2) == "F0") {
            ++i;
            continue;
        }
        digits.push_back((*value)[i]);
    }
    digits = trimUnicodeWhiteSpace(digits);
    if (digits.empty() || digits.size() > 8) {
        return std::nullopt;
    }
    std::uint32_t code = 0;
    for (const char c : digits) {
        int digit = -1;
        if (c >= '0' && c <= '9') {
            digit = c - '0';
        } else if (c >= 'a' && c <= 'f') {
            digit = c - 'a' + 10;
        } else if (c >= 'A' && c <= 'F') {
            digit = c - 'A' + 10;
        }
        if (digit < 0) {
            return std::nullopt;
        }
        code = code * 16 + static_cast<std::uint32_t>(digit);
    }
    std::string out;
    appendCodePoint(out, code);
    return out;
}

std::string extractDocxXmlPart(std::string_view partBytes) {
    try {
        const auto document = parsePart(partBytes);
        std::vector<std::string> lines;
        if (const XmlElement* root = document->rootElement()) {
            collectDocxBlocks(*root, lines);
        }
        return normalizedOrEmpty(text::join(lines, "\n"));
    } catch (const std::exception&) {
        // Ends this part only.
        return {};
    }
}

std::string extractPptxXmlPart(std::string_view partBytes) {
    try {
        const auto document = parsePart(partBytes);
        std::vector<std::string> lines;
        if (const XmlElement* root = document->rootElement()) {
            collectPptxBlocks(*root, lines);
        }
        return normalizedOrEmpty(text::join(lines, "\n"));
    } catch (const std::exception&) {
        // Ends this part only.
        return {};
    }
}

std::string extractDocxText(std::string_view bytes) {
    if (!isPackage(bytes)) {
        return {};
    }
    OfficeTextPackage package(bytes);
    std::vector<zip::ZipEntry*> parts;
    std::unordered_set<std::string> seen;
    const auto add = [&](zip::ZipEntry* entry) {
        if (entry != nullptr && seen.insert(text::asciiLower(entry->name())).second) {
            parts.push_back(entry);
        }
    };
    add(package.find("word/document.xml"));
    for (zip::ZipEntry* entry : package.sortedParts("word/header")) {
        add(entry);
    }
    for (zip::ZipEntry* entry : package.sortedParts("word/footer")) {
        add(entry);
    }
    add(package.find("word/footnotes.xml"));
    add(package.find("word/endnotes.xml"));

    std::vector<std::string> texts;
    for (zip::ZipEntry* part : parts) {
        std::string text = extractDocxXmlPart(package.readPart(*part));
        if (!text.empty()) {
            texts.push_back(std::move(text));
        }
    }
    return text::join(texts, "\n\n");
}

std::string extractXlsxText(std::string_view bytes) {
    if (!isPackage(bytes)) {
        return {};
    }
    OfficeTextPackage package(bytes);
    if (!package.anyLowerNameStartsWith("xl/")) {
        return {};
    }
    const std::vector<std::string> shared = xlsxSharedStrings(package);
    std::vector<std::string> sheets;
    for (zip::ZipEntry* part : package.sortedParts("xl/worksheets/sheet")) {
        try {
            std::string text = xlsxSheetText(package.readPart(*part), shared);
            if (!text.empty()) {
                sheets.push_back(std::move(text));
            }
        } catch (const std::exception&) {
            // Ends this part only.
        }
    }
    return text::join(sheets, "\n\n");
}

std::string extractPptxText(std::string_view bytes) {
    if (!isPackage(bytes)) {
        return {};
    }
    OfficeTextPackage package(bytes);
    std::vector<std::string> texts = partTexts(package, "ppt/slides/slide", &extractPptxXmlPart);
    if (texts.empty()) {
        texts = partTexts(package, "ppt/notesSlides/notesSlide", &extractPptxXmlPart);
    }
    return text::join(texts, "\n\n");
}

}  // namespace quorvel::documents
