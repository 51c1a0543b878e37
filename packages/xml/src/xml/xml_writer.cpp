#include "xml/xml_writer.h"

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "xml/xml_document.h"
#include "xml/xml_element.h"
#include "xml/xml_leaf_nodes.h"

namespace quorvel::xml {

namespace {

enum : std::uint8_t {
    kControl = 1,  // C0 control other than TAB, LF and CR, or DEL
    kTextEscape = 2,  // "&", "<", ">" (the last only after "]]")
    kValueEscape = 4,  // "&", "<", TAB, LF, CR
    kLead = 8,  // 0xC2, which starts U+0080 to U+00BF
};

constexpr std::array<std::uint8_t, 256> kWriteClass = [] {
    std::array<std::uint8_t, 256> table{};
    for (int c = 0x01; c < 0x20; ++c) {
        if (c != '\t' && c != '\n' && c != '\r') {
            table[static_cast<std::size_t>(c)] = kControl;
        }
    }
    table[0x7F] = kControl;
    table['&'] = kTextEscape | kValueEscape;
    table['<'] = kTextEscape | kValueEscape;
    table['>'] = kTextEscape;
    table['\t'] = kValueEscape;
    table['\n'] = kValueEscape;
    table['\r'] = kValueEscape;
    table[0xC2] = kLead;
    return table;
}();

std::uint8_t writeClass(char c) { return kWriteClass[static_cast<unsigned char>(c)]; }

// The second byte of a C1 control (U+0080-U+0084, U+0086-U+009F) after 0xC2; U+0085 passes.
bool isC1Control(std::string_view s, std::size_t i) {
    if (i + 1 >= s.size()) {
        return false;
    }
    const auto second = static_cast<unsigned char>(s[i + 1]);
    return second >= 0x80 && second <= 0x9F && second != 0x85;
}

bool closesCData(std::string_view s, std::size_t i) { return i >= 2 && s[i - 1] == ']' && s[i - 2] == ']'; }

bool textClean(std::string_view s) {
    for (std::size_t i = 0; i < s.size(); ++i) {
        const std::uint8_t cls = writeClass(s[i]);
        if (cls == 0) {
            continue;
        }
        if ((cls & kControl) != 0 || ((cls & kLead) != 0 && isC1Control(s, i))) {
            return false;
        }
        if ((cls & kTextEscape) != 0 && (s[i] != '>' || closesCData(s, i))) {
            return false;
        }
    }
    return true;
}

bool attributeClean(std::string_view s, char quote) {
    for (std::size_t i = 0; i < s.size(); ++i) {
        const std::uint8_t cls = writeClass(s[i]);
        if (s[i] == quote || (cls & (kControl | kValueEscape)) != 0 || ((cls & kLead) != 0 && isC1Control(s, i))) {
            return false;
        }
    }
    return true;
}

void appendHexReference(std::string& out, unsigned value) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    out += "&#x";
    char digits[8];
    int n = 0;
    do {
        digits[n++] = kDigits[value & 0xF];
        value >>= 4;
    } while (value != 0);
    while (n > 0) {
        out.push_back(digits[--n]);
    }
    out.push_back(';');
}

// Escapes a string that failed its clean test; `quote` is 0 for text.
void appendEscaped(std::string& out, std::string_view s, char quote) {
    for (std::size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        const std::uint8_t cls = writeClass(c);
        if (cls == 0 && c != quote) {
            out.push_back(c);
        } else if (c == '&') {
            out += "&amp;";
        } else if (c == '<') {
            out += "&lt;";
        } else if (c == '>') {
            out += quote == 0 && closesCData(s, i) ? "&gt;" : ">";
        } else if (quote != 0 && c == quote) {
            out += quote == '"' ? "&quot;" : "&apos;";
        } else if ((cls & kControl) != 0 || (quote != 0 && (cls & kValueEscape) != 0)) {
            appendHexReference(out, static_cast<unsigned char>(c));
        } else if ((cls & kLead) != 0 && isC1Control(s, i)) {
            appendHexReference(out, static_cast<unsigned char>(s[++i]));
        } else {
            out.push_back(c);
        }
    }
}

void appendText(std::string& out, std::string_view text) {
    if (textClean(text)) {
        out += text;
    } else {
        appendEscaped(out, text, 0);
    }
}

void appendAttribute(std::string& out, const XmlAttribute& attribute) {
    const char quote = attribute.quote == XmlQuote::doubleQuote ? '"' : '\'';
    out += attribute.name.qualified();
    out.push_back('=');
    out.push_back(quote);
    if (attributeClean(attribute.value, quote)) {
        out += attribute.value;
    } else {
        appendEscaped(out, attribute.value, quote);
    }
    out.push_back(quote);
}

void appendAttributes(std::string& out, const std::vector<XmlAttribute>& attributes) {
    for (const XmlAttribute& attribute : attributes) {
        out.push_back(' ');
        appendAttribute(out, attribute);
    }
}

}  // namespace

void appendXml(std::string& out, const XmlNode& node) {
    switch (node.type()) {
    case XmlNodeType::element: {
        const auto& element = static_cast<const XmlElement&>(node);
        out.push_back('<');
        out += element.qualifiedName();
        appendAttributes(out, element.attributes());
        const auto& children = element.children();
        if (children.empty() && element.isSelfClosing()) {
            out += "/>";
            break;
        }
        out.push_back('>');
        for (const auto& child : children) {
            appendXml(out, *child);
        }
        out += "</";
        out += element.qualifiedName();
        out.push_back('>');
        break;
    }
    case XmlNodeType::document:
        for (const auto& child : static_cast<const XmlDocument&>(node).children()) {
            appendXml(out, *child);
        }
        break;
    case XmlNodeType::declaration:
        out += "<?xml";
        appendAttributes(out, static_cast<const XmlDeclaration&>(node).attributes());
        out += "?>";
        break;
    case XmlNodeType::text:
        appendText(out, static_cast<const XmlText&>(node).text());
        break;
    case XmlNodeType::processingInstruction: {
        const auto& instruction = static_cast<const XmlProcessingInstruction&>(node);
        out += "<?";
        out += instruction.target();
        if (!instruction.data().empty()) {
            out.push_back(' ');
            out += instruction.data();
        }
        out += "?>";
        break;
    }
    case XmlNodeType::comment:
        out += "<!--";
        out += static_cast<const XmlComment&>(node).text();
        out += "-->";
        break;
    case XmlNodeType::cdata:
        out += "<![CDATA[";
        out += static_cast<const XmlCData&>(node).text();
        out += "]]>";
        break;
    }
}

std::string xmlToString(const XmlNode& node) {
    std::string out;
    appendXml(out, node);
    return out;
}

std::string xmlToString(const XmlAttribute& attribute) {
    std::string out;
    appendAttribute(out, attribute);
    return out;
}

}  // namespace quorvel::xml
