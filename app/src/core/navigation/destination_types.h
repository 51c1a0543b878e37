#pragma once

// The enumerations that describe a destination row. Declaration order matters where a rule
// compares positions, so never reorder them.

#include <cstdint>
#include <initializer_list>
#include <string_view>

namespace quorvel::navigation {

// Who may open a place.
enum class DestinationAccess : std::uint8_t { publicAccess, tool, account, member, signedOut };

enum class DestinationPlatform : std::uint8_t { desktop, mobile, web };

// How the navigator opens a place: replace the page stack, or push on top of it.
enum class DestinationMode : std::uint8_t { push, go };

// Why nothing may navigate to a row by id or by words.
enum class NonNavigableReason : std::uint8_t {
    bootSurface,  // a start or intermediate screen that the router leaves by itself
    alias,        // an old or second path that redirects to a row of its own
    needsInput,   // the screen needs data that only its caller has
    sharedLink,   // opened only from a link that carries a token or record
    self,         // the document agent itself
};

// Organisation policy areas that can block a place.
enum class DestinationPolicy : std::uint8_t { ai, cloud };

// Build switches that can turn a place off.
enum class DestinationFlag : std::uint8_t {
    cloudFax,
    vault,
    vocawisp,
    ledgerine,
    quotes,
    scheduling,
    reviewRequests,
    threeDModels,
    driveCloud,
};

// What the parameter of a path stands for.
enum class DestinationParamKind : std::uint8_t {
    document,
    workspace,
    whiteboard,
    daubly,
    conversion,
    base,
    cv,
    coverLetter,
    receipt,
    contract,
    ledgerineInvoice,
    quote,
    workflow,
    transfer,
};

// The start views of the reader workspace.
enum class ReaderPlace : std::uint8_t { home, recents, starred, recentFolders, tools, templates, workspace, event, notes };

// Why a row may not be opened. The words shown for each value belong to the caller.
enum class DestinationBlock : std::uint8_t {
    flagOff,
    desktopOnly,
    mobileOnly,
    webOnly,
    computerOnly,  // desktop and web only
    largeScreenOnly,
    notOnPlatform,
    signIn,
    memberOnly,
    alreadySignedIn,
    localOnly,
    policyAi,
    policyCloud,
};

// Stable lower-camel names ("public" for DestinationAccess::publicAccess), for logs and tests.
std::string_view destinationAccessName(DestinationAccess value);
std::string_view destinationPlatformName(DestinationPlatform value);
std::string_view destinationModeName(DestinationMode value);
std::string_view nonNavigableReasonName(NonNavigableReason value);
std::string_view destinationPolicyName(DestinationPolicy value);
std::string_view destinationFlagName(DestinationFlag value);
std::string_view destinationParamKindName(DestinationParamKind value);
std::string_view readerPlaceName(ReaderPlace value);
std::string_view destinationBlockName(DestinationBlock value);

// A small set of enumeration values, stored as bits.
template <class E>
class EnumSet {
public:
    constexpr EnumSet() = default;
    constexpr EnumSet(std::initializer_list<E> values) {
        for (E value : values) {
            bits_ |= bit(value);
        }
    }

    constexpr bool contains(E value) const { return (bits_ & bit(value)) != 0; }
    constexpr bool empty() const { return bits_ == 0; }
    constexpr int size() const {
        int count = 0;
        for (std::uint32_t rest = bits_; rest != 0; rest &= rest - 1) {
            ++count;
        }
        return count;
    }
    constexpr bool operator==(const EnumSet&) const = default;

private:
    static constexpr std::uint32_t bit(E value) { return std::uint32_t{1} << static_cast<unsigned>(value); }

    std::uint32_t bits_ = 0;
};

using PlatformSet = EnumSet<DestinationPlatform>;
using PolicySet = EnumSet<DestinationPolicy>;

inline constexpr PlatformSet kAllPlatforms{DestinationPlatform::desktop, DestinationPlatform::mobile,
                                           DestinationPlatform::web};

}  // namespace quorvel::navigation
