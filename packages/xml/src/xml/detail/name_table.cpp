#include "xml/detail/name_table.h"

#include "xml/detail/xml_chars.h"

namespace quorvel::xml::detail {

XmlName NameTable::intern(std::string_view qualified) {
    std::size_t slot = nameHash(qualified) & (kSlots - 1);
    for (;;) {
        const XmlName& stored = slots_[slot];
        if (stored.qualified().empty()) {
            XmlName name(qualified);
            if (count_ < kMaxNames) {
                slots_[slot] = name;
                ++count_;
            }
            return name;
        }
        if (stored.qualified() == qualified) {
            return stored;
        }
        slot = (slot + 1) & (kSlots - 1);
    }
}

}  // namespace quorvel::xml::detail
