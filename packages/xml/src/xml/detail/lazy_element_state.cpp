#include "xml/detail/lazy_element_state.h"

#include "xml/detail/lazy_source.h"

namespace quorvel::xml::detail {

namespace {

void setBit(std::array<std::uint32_t, 8>& words, std::uint32_t n) { words[(n >> 5) & 7] |= 1U << (n & 31); }

bool hasBit(const std::array<std::uint32_t, 8>& words, std::uint32_t n) {
    return (words[(n >> 5) & 7] & (1U << (n & 31))) != 0;
}

}  // namespace

LazyElementState LazyElementState::copyWithoutHooks() const {
    LazyElementState copy;
    copy.source = source;
    copy.start = start;
    copy.nameEnd = nameEnd;
    copy.attributesEnd = attributesEnd;
    copy.contentStart = contentStart;
    copy.contentEnd = contentEnd;
    copy.elementEnd = elementEnd;
    copy.selfClosingAsRead = selfClosingAsRead;
    copy.seenNames = seenNames;
    copy.watchedMask = watchedMask;
    return copy;
}

void LazyElementState::sawName(std::uint32_t localHash) {
    if (!seenNames) {
        seenNames.emplace();
        seenNames->fill(0);
    }
    setBit(*seenNames, localHash & 255);
    setBit(*seenNames, (localHash >> 8) & 255);
}

bool LazyElementState::filterHas(std::uint32_t localHash) const {
    return seenNames && hasBit(*seenNames, localHash & 255) && hasBit(*seenNames, (localHash >> 8) & 255);
}

bool LazyElementState::mayHoldNamed(std::string_view name, std::uint32_t localHash) const {
    const std::uint64_t bit = source->bitOf(name);
    if (bit != 0) {
        return (watchedMask & bit) != 0;
    }
    return filterHas(localHash);
}

}  // namespace quorvel::xml::detail
