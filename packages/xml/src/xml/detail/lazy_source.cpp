#include "xml/detail/lazy_source.h"

#include <algorithm>
#include <stdexcept>

#include "xml/detail/node_access.h"
#include "xml/detail/tree_builder.h"
#include "xml/detail/xml_chars.h"
#include "xml/detail/xml_scanner.h"
#include "xml/xml_reader.h"

namespace quorvel::xml::detail {

LazySource::LazySource(std::shared_ptr<const std::string> text, const std::vector<std::string>& watchedNames,
                       XmlLazyInside inside)
    : text_(std::move(text)), inside_(std::move(inside)) {
    for (const std::string& name : watchedNames) {
        if (watched_.size() == kMaxXmlWatchedNames) {
            break;
        }
        if (std::find(watched_.begin(), watched_.end(), name) != watched_.end()) {
            continue;
        }
        watched_.push_back(name);
        std::size_t slot = localNameHash(name) & (kWatchedSlots - 1);
        while (watchedSlots_[slot] != 0) {
            slot = (slot + 1) & (kWatchedSlots - 1);
        }
        watchedSlots_[slot] = static_cast<std::uint32_t>(watched_.size());
    }
}

std::uint64_t LazySource::watchedBit(std::uint32_t localHash, std::string_view qualifiedName) const {
    if (watched_.empty()) {
        return 0;
    }
    for (std::size_t slot = localHash & (kWatchedSlots - 1); watchedSlots_[slot] != 0;
         slot = (slot + 1) & (kWatchedSlots - 1)) {
        const std::size_t position = watchedSlots_[slot] - 1;
        const std::string& name = watched_[position];
        const std::size_t n = name.size();
        if (qualifiedName.size() >= n && qualifiedName.ends_with(name) &&
            (qualifiedName.size() == n || qualifiedName[qualifiedName.size() - n - 1] == ':')) {
            return std::uint64_t{1} << position;
        }
    }
    return 0;
}

std::uint64_t LazySource::bitOf(std::string_view name) const {
    for (std::size_t i = 0; i < watched_.size(); ++i) {
        if (watched_[i] == name) {
            return std::uint64_t{1} << i;
        }
    }
    return 0;
}

const NamesMask& LazySource::namesMask(const XmlLocalNames& names) {
    const auto found = namesMasks_.find(names.id());
    if (found != namesMasks_.end()) {
        return found->second;
    }
    NamesMask mask;
    for (const std::string& name : names.names()) {
        const std::uint64_t bit = bitOf(name);
        if (bit != 0) {
            mask.watchedBits |= bit;
        } else {
            mask.otherHashes.push_back(localNameHash(name));
        }
    }
    return namesMasks_.emplace(names.id(), std::move(mask)).first->second;
}

bool LazySource::lazyInside(std::string_view parentLocal, std::string_view childLocal) const {
    if (inside_.empty()) {
        return false;
    }
    const auto found = inside_.find(parentLocal);
    return found != inside_.end() && found->second == childLocal;
}

void LazySource::fill(XmlElement& parent, std::size_t from, std::size_t to) {
    const std::string_view text(*text_);
    if (from > to || to > text.size()) {
        throw std::logic_error("Lazy XML content no longer reads");
    }
    XmlReader reader(text.substr(0, to), {XmlReadMode::content, XmlByteOrderMark::keepAsText, from});
    TreeBuilder builder(names_, shared_from_this(), 0);
    if (builder.build(reader, parent)) {
        throw std::logic_error("Lazy XML content no longer reads");
    }
}

void LazySource::readAttributes(XmlElement& element, std::size_t nameEnd, std::size_t attributesEnd) {
    const std::string_view text(*text_);
    const std::string_view window = text.substr(0, std::min(attributesEnd + 2, text.size()));
    std::vector<XmlRawAttribute> raw;
    const AttributeScan scan = nameEnd <= window.size() ? scanAttributes(window, nameEnd, raw) : AttributeScan{};
    if (nameEnd > window.size() || scan.error || scan.end != attributesEnd) {
        throw std::logic_error("Lazy XML attributes no longer read");
    }
    buildAttributes(names_, raw, NodeAccess::attributes(element));
}

}  // namespace quorvel::xml::detail
