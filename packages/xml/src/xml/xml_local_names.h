#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel::xml {

// A fixed list of local names asked about again and again (xmlMayHoldAny). Lazy documents keep
// what they work out for a list under its id, so build such a list once and reuse it. Ids come
// from one process-wide counter; a copy keeps the id of its original, as it has the same names.
class XmlLocalNames {
public:
    XmlLocalNames(std::initializer_list<std::string_view> names);
    explicit XmlLocalNames(std::vector<std::string> names);

    const std::vector<std::string>& names() const { return names_; }
    std::uint64_t id() const { return id_; }

private:
    std::vector<std::string> names_;
    std::uint64_t id_;
};

}  // namespace quorvel::xml
