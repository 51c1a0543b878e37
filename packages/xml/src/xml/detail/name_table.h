#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "xml/xml_name.h"

namespace quorvel::xml::detail {

// Interns element and attribute names so that repeated names share one string: 256 slots with
// linear probing from the name's hash, holding at most 128 names so a probe always meets an
// empty slot. Names past the 128th distinct one are made fresh each time and not stored.
class NameTable {
public:
    static constexpr std::size_t kSlots = 256;
    static constexpr std::size_t kMaxNames = kSlots / 2;

    XmlName intern(std::string_view qualified);
    std::size_t size() const { return count_; }

private:
    std::array<XmlName, kSlots> slots_;
    std::size_t count_ = 0;
};

}  // namespace quorvel::xml::detail
