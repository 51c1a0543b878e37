#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "xml/detail/utf8.h"

namespace quorvel::xml::detail {

class LazySource;

struct FirstChangeHook {
    std::weak_ptr<void> target;
    std::function<void(const std::shared_ptr<void>&)> callback;
};

// What a lazily read element remembers about its source. Offsets are byte offsets into the
// source text: `start` is its "<", `nameEnd` follows the name, `attributesEnd` is the ">" (or
// the "/" of "/>") ending the start tag, `contentStart` follows the start tag, `contentEnd` is
// the "<" of the end tag and `elementEnd` follows it (both after "/>" for an empty-element tag,
// kNoOffset until the reader got there).
struct LazyElementState {
    std::shared_ptr<LazySource> source;
    std::size_t start = 0;
    std::size_t nameEnd = 0;
    std::size_t attributesEnd = 0;
    std::size_t contentStart = 0;
    std::size_t contentEnd = kNoOffset;
    std::size_t elementEnd = kNoOffset;
    bool selfClosingAsRead = true;
    std::vector<FirstChangeHook> hooks;
    // A 256-bit filter of the local names of all descendants (two bits per name), absent until
    // the first descendant, and the bits of the watched names met among them.
    std::optional<std::array<std::uint32_t, 8>> seenNames;
    std::uint64_t watchedMask = 0;

    // A copy of everything but the hooks.
    LazyElementState copyWithoutHooks() const;

    void sawName(std::uint32_t localHash);
    bool filterHas(std::uint32_t localHash) const;
    // Whether the unread subtree may hold an element of that local name: exact for a watched
    // name, else answered by the filter (false positives possible, no false negatives).
    bool mayHoldNamed(std::string_view name, std::uint32_t localHash) const;
};

}  // namespace quorvel::xml::detail
