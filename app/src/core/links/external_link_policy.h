#pragma once

// The one gate through which the app hands a link to the operating system (browser, mail
// program). Each caller names the schemes it allows and how the link is launched; the policy
// cleans the link, refuses what does not fit (logging the caller's tag and the scheme), and
// launches the rest. A refused or failed link is never an error to the caller, only false.

#include <array>
#include <functional>
#include <optional>
#include <span>
#include <string_view>

#include "core/async/future.h"
#include "core/async/scheduler.h"
#include "core/links/link_uri.h"
#include "core/logging/app_logger.h"

namespace quorvel::links {

enum class LaunchMode {
    platformDefault,
    externalApplication,
};

// Scheme sets, lower-case, in the order a refusal names them.
inline constexpr std::array<std::string_view, 3> kDefaultExternalLinkSchemes{"http", "https", "mailto"};
inline constexpr std::array<std::string_view, 2> kWebLinkSchemes{"http", "https"};
inline constexpr std::array<std::string_view, 1> kSecureWebLinkSchemes{"https"};

// One calling feature's settings; its tag begins every log line about its links.
struct ExternalLinkCaller {
    std::string_view tag;
    std::span<const std::string_view> schemes;
    LaunchMode mode;
};

// The LinkedIn profile address read from a scanned business card.
inline constexpr ExternalLinkCaller kBusinessCardLinkedInLink{"BusinessCardScanner.linkedIn", kWebLinkSchemes,
                                                              LaunchMode::platformDefault};
// The web site address read from a scanned business card.
inline constexpr ExternalLinkCaller kBusinessCardWebsiteLink{"BusinessCardScanner.website", kWebLinkSchemes,
                                                             LaunchMode::platformDefault};
// The download page of a desktop update, once the updater has accepted its address.
inline constexpr ExternalLinkCaller kDesktopUpdateLink{"DesktopUpdate", kSecureWebLinkSchemes,
                                                       LaunchMode::externalApplication};
// The video link of a presentation's video block.
inline constexpr ExternalLinkCaller kSlideVideoLink{"Slide video", kWebLinkSchemes, LaunchMode::externalApplication};
// A hyperlink tapped in a DOCX document.
inline constexpr ExternalLinkCaller kDocxLink{"DOCX link", kDefaultExternalLinkSchemes, LaunchMode::platformDefault};
// The published post of a design content-calendar item.
inline constexpr ExternalLinkCaller kContentCalendarPostLink{"Content calendar post link", kSecureWebLinkSchemes,
                                                             LaunchMode::externalApplication};
// The tracking page of a design print order.
inline constexpr ExternalLinkCaller kPrintOrderTrackingLink{"Print order tracking link", kSecureWebLinkSchemes,
                                                            LaunchMode::externalApplication};
// The link of a presentation content block.
inline constexpr ExternalLinkCaller kSlideLink{"Slide link", kDefaultExternalLinkSchemes,
                                               LaunchMode::externalApplication};

class ExternalLinkPolicy {
public:
    // The URL-launching plugin: true when it launched the link. It may throw or fail the future.
    using Launcher = std::function<Future<bool>(const LinkUri& link, LaunchMode mode)>;

    // The scheduler and the logger must outlive the policy.
    ExternalLinkPolicy(Launcher launcher, Scheduler& scheduler, AppLogger& logger = AppLogger::shared());

    // The parsed link when the text may leave the app: cleaned (cleanHref) it is not empty,
    // holds no ASCII control character, names a scheme of `schemes` (hrefScheme), parses as a
    // link of that same scheme, and has a host (http, https) or an address (mailto).
    static std::optional<LinkUri> launchable(std::string_view text,
                                             std::span<const std::string_view> schemes = kDefaultExternalLinkSchemes);

    // Launches the link when launchable() allows it and answers what the launcher says; a
    // refusal or a launch failure is logged as a warning under `tag` and answers false.
    Future<bool> open(std::string_view text, std::string_view tag, LaunchMode mode = LaunchMode::platformDefault,
                      std::span<const std::string_view> schemes = kDefaultExternalLinkSchemes);
    Future<bool> open(std::string_view text, const ExternalLinkCaller& caller) {
        return open(text, caller.tag, caller.mode, caller.schemes);
    }

private:
    Launcher launcher_;
    Scheduler& scheduler_;
    AppLogger& logger_;
};

}  // namespace quorvel::links
