#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "xml/detail/name_table.h"
#include "xml/xml_lazy.h"

namespace quorvel::xml::detail {

// What a list of names asked about by xmlMayHoldAny comes to for one source: the bits of its
// watched names and the local-name hashes of the others.
struct NamesMask {
    std::uint64_t watchedBits = 0;
    std::vector<std::uint32_t> otherHashes;
};

// Shared by the lazy elements of one document: the source text, the name table of the first
// pass and of every later read, the watched names and the `inside` map.
class LazySource : public std::enable_shared_from_this<LazySource> {
public:
    static constexpr std::size_t kWatchedSlots = 64;

    LazySource(std::shared_ptr<const std::string> text, const std::vector<std::string>& watchedNames,
               XmlLazyInside inside);

    const std::shared_ptr<const std::string>& text() const { return text_; }
    NameTable& names() { return names_; }

    // The bit of the watched name that the qualified name [a, b) ends with (after a colon or
    // whole), found by probing from its local-name hash; 0 when none.
    std::uint64_t watchedBit(std::uint32_t localHash, std::string_view qualifiedName) const;
    // The bit of a watched name by exact equality; 0 when the name is not watched.
    std::uint64_t bitOf(std::string_view name) const;
    const NamesMask& namesMask(const XmlLocalNames& names);
    // Whether children of that local name stay lazy under a parent of that local name.
    bool lazyInside(std::string_view parentLocal, std::string_view childLocal) const;

    // Reads [from, to) of the text as the content of `parent`. Throws std::logic_error
    // "Lazy XML content no longer reads" when it does not read.
    void fill(XmlElement& parent, std::size_t from, std::size_t to);
    // Reads the attributes between a start tag's name end and attributes end into `element`.
    // Throws std::logic_error "Lazy XML attributes no longer read" when they do not end there.
    void readAttributes(XmlElement& element, std::size_t nameEnd, std::size_t attributesEnd);

private:
    std::shared_ptr<const std::string> text_;
    NameTable names_;
    std::vector<std::string> watched_;
    std::array<std::uint32_t, kWatchedSlots> watchedSlots_{};  // 0 empty, else position + 1
    std::unordered_map<std::uint64_t, NamesMask> namesMasks_;
    XmlLazyInside inside_;
};

}  // namespace quorvel::xml::detail
