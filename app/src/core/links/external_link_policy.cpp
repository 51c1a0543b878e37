#include "core/links/external_link_policy.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <string>
#include <utility>

#include "text/href_text.h"

namespace quorvel::links {
namespace {

using text::cleanHref;
using text::hrefScheme;

bool isControlCharacter(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte <= 0x1F || byte == 0x7F;
}

std::string joined(std::span<const std::string_view> schemes) {
    std::string out;
    for (const auto scheme : schemes) {
        if (!out.empty()) {
            out += ", ";
        }
        out += scheme;
    }
    return out;
}

std::string describe(const std::exception_ptr& error) {
    try {
        if (error) {
            std::rethrow_exception(error);
        }
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
    }
    return "unknown error";
}

}  // namespace

ExternalLinkPolicy::ExternalLinkPolicy(Launcher launcher, Scheduler& scheduler, AppLogger& logger)
    : launcher_(std::move(launcher)), scheduler_(scheduler), logger_(logger) {}

std::optional<LinkUri> ExternalLinkPolicy::launchable(std::string_view text,
                                                      std::span<const std::string_view> schemes) {
    const std::string cleaned = cleanHref(text);
    if (cleaned.empty() || std::any_of(cleaned.begin(), cleaned.end(), isControlCharacter)) {
        return std::nullopt;
    }
    const std::string scheme = hrefScheme(cleaned);
    if (std::find(schemes.begin(), schemes.end(), scheme) == schemes.end()) {
        return std::nullopt;
    }
    std::optional<LinkUri> link = LinkUri::parse(cleaned);
    if (!link || link->scheme() != scheme) {
        return std::nullopt;
    }
    if ((scheme == "http" || scheme == "https") && link->host().empty()) {
        return std::nullopt;
    }
    if (scheme == "mailto" && link->path().empty()) {
        return std::nullopt;
    }
    return link;
}

Future<bool> ExternalLinkPolicy::open(std::string_view text, std::string_view tag, LaunchMode mode,
                                      std::span<const std::string_view> schemes) {
    const std::optional<LinkUri> link = launchable(text, schemes);
    if (!link) {
        logger_.warning(std::string(tag) + ": refused to open a link with scheme \"" + hrefScheme(text) +
                        "\" (only " + joined(schemes) + " leave the app)");
        return makeReadyFuture(scheduler_, false);
    }
    const std::string failure = std::string(tag) + ": link could not be opened";
    AppLogger* logger = &logger_;
    const auto logFailure = [logger, failure](const std::exception_ptr& error) {
        logger->warning(failure, describe(error));
        return false;
    };
    try {
        if (!launcher_) {
            throw std::logic_error("no URL launcher");
        }
        return launcher_(*link, mode).recover(logFailure);
    } catch (...) {
        return makeReadyFuture(scheduler_, logFailure(std::current_exception()));
    }
}

}  // namespace quorvel::links
