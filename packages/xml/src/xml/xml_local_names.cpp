#include "xml/xml_local_names.h"

#include <atomic>

namespace quorvel::xml {

namespace {

std::uint64_t nextId() {
    static std::atomic<std::uint64_t> counter{0};
    return ++counter;
}

}  // namespace

XmlLocalNames::XmlLocalNames(std::initializer_list<std::string_view> names) : id_(nextId()) {
    names_.reserve(names.size());
    for (std::string_view name : names) {
        names_.emplace_back(name);
    }
}

XmlLocalNames::XmlLocalNames(std::vector<std::string> names) : names_(std::move(names)), id_(nextId()) {}

}  // namespace quorvel::xml
