#include "core/navigation/destination_types.h"

#include <array>
#include <cstddef>

namespace quorvel::navigation {
namespace {

template <std::size_t N, class E>
std::string_view nameOf(const std::array<std::string_view, N>& names, E value) {
    const auto index = static_cast<std::size_t>(value);
    return index < N ? names[index] : std::string_view{};
}

}  // namespace

std::string_view destinationAccessName(DestinationAccess value) {
    static constexpr std::array<std::string_view, 5> kNames{"public", "tool", "account", "member", "signedOut"};
    return nameOf(kNames, value);
}

std::string_view destinationPlatformName(DestinationPlatform value) {
    static constexpr std::array<std::string_view, 3> kNames{"desktop", "mobile", "web"};
    return nameOf(kNames, value);
}

std::string_view destinationModeName(DestinationMode value) {
    static constexpr std::array<std::string_view, 2> kNames{"push", "go"};
    return nameOf(kNames, value);
}

std::string_view nonNavigableReasonName(NonNavigableReason value) {
    static constexpr std::array<std::string_view, 5> kNames{"bootSurface", "alias", "needsInput", "sharedLink",
                                                            "self"};
    return nameOf(kNames, value);
}

std::string_view destinationPolicyName(DestinationPolicy value) {
    static constexpr std::array<std::string_view, 2> kNames{"ai", "cloud"};
    return nameOf(kNames, value);
}

std::string_view destinationFlagName(DestinationFlag value) {
    static constexpr std::array<std::string_view, 9> kNames{
        "cloudFax", "vault", "vocawisp", "ledgerine", "quotes", "scheduling", "reviewRequests", "threeDModels",
        "driveCloud"};
    return nameOf(kNames, value);
}

std::string_view destinationParamKindName(DestinationParamKind value) {
    static constexpr std::array<std::string_view, 14> kNames{
        "document", "workspace",        "whiteboard", "daubly",   "conversion", "base",     "cv",
        "coverLetter", "receipt", "contract", "ledgerineInvoice", "quote", "workflow", "transfer"};
    return nameOf(kNames, value);
}

std::string_view readerPlaceName(ReaderPlace value) {
    static constexpr std::array<std::string_view, 9> kNames{"home",      "recents",   "starred", "recentFolders", "tools",
                                                            "templates", "workspace", "event",   "notes"};
    return nameOf(kNames, value);
}

std::string_view destinationBlockName(DestinationBlock value) {
    static constexpr std::array<std::string_view, 13> kNames{
        "flagOff",  "desktopOnly",   "mobileOnly", "webOnly",         "computerOnly", "largeScreenOnly", "notOnPlatform",
        "signIn",   "memberOnly",    "alreadySignedIn", "localOnly",  "policyAi",     "policyCloud"};
    return nameOf(kNames, value);
}

}  // namespace quorvel::navigation
