#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace quorvel::xml {

// The name of an element or attribute. A qualified name with a colon after its first character
// has a prefix (before the first colon) and a local part (after it); any other name is simple
// and its local part is the whole name. Each node owns its own XmlName, but copies share one
// immutable string, so interned names cost no string per node.
class XmlName {
public:
    XmlName() = default;
    explicit XmlName(std::string_view qualified);

    // A name taken whole as its local part, even when it holds a colon.
    static XmlName unprefixed(std::string_view qualified);

    std::string_view qualified() const { return data_ ? std::string_view(*data_) : std::string_view(); }
    std::string_view prefix() const { return qualified().substr(0, colon_); }
    std::string_view local() const { return colon_ == 0 ? qualified() : qualified().substr(colon_ + 1); }
    bool hasPrefix() const { return colon_ != 0; }

    // Whether both names use the same string object (interning shares it).
    bool sharesStringWith(const XmlName& other) const { return data_ == other.data_; }

    friend bool operator==(const XmlName& a, const XmlName& b) { return a.qualified() == b.qualified(); }

private:
    std::shared_ptr<const std::string> data_;
    std::size_t colon_ = 0;  // position of the prefix's colon; 0 for a simple name
};

}  // namespace quorvel::xml
