#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "xml/xml_name.h"
#include "xml/xml_raw_attribute.h"

namespace quorvel::xml {

// An attribute of an element or of the XML declaration: its name, the decoded value and the
// quote it was (or will be) written with.
struct XmlAttribute {
    XmlAttribute(XmlName name_, std::string value_, XmlQuote quote_ = XmlQuote::doubleQuote)
        : name(std::move(name_)), value(std::move(value_)), quote(quote_) {}
    XmlAttribute(std::string_view name_, std::string value_, XmlQuote quote_ = XmlQuote::doubleQuote)
        : name(name_), value(std::move(value_)), quote(quote_) {}

    XmlName name;
    std::string value;
    XmlQuote quote;

    friend bool operator==(const XmlAttribute&, const XmlAttribute&) = default;
};

}  // namespace quorvel::xml
