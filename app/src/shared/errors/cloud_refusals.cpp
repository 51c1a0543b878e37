#include "shared/errors/cloud_refusals.h"

#include <utility>

#include "l10n/app_localizations.h"
#include "regex/regex.h"
#include "shared/errors/error_text.h"

namespace quorvel {

namespace {

const regex::Regex& refusalText() {
    static const regex::Regex pattern(R"(CloudFeaturesDisabled: (\S+) blocked by your organization)");
    return pattern;
}

}  // namespace

CloudFeaturesDisabled::CloudFeaturesDisabled(std::string feature)
    : std::runtime_error("CloudFeaturesDisabled: " + feature + " blocked by your organization"),
      feature_(std::move(feature)) {}

std::optional<CloudFeaturesDisabled> findCloudFeaturesDisabled(std::string_view errorText) {
    try {
        if (const auto match = refusalText().firstMatch(errorText)) {
            return CloudFeaturesDisabled(match->group(1));
        }
    } catch (const regex::RegexLimitError&) {
        // Not recognised.
    }
    return std::nullopt;
}

std::optional<CloudFeaturesDisabled> findCloudFeaturesDisabled(const std::exception& error) {
    if (const auto* typed = dynamic_cast<const CloudFeaturesDisabled*>(&error)) {
        return *typed;
    }
    return findCloudFeaturesDisabled(std::string_view(error.what()));
}

std::string cloudManagedByOrganizationMessage(const AppLocalizations* l10n) {
    const AppLocalizations& catalog = l10n != nullptr ? *l10n : currentAppLocalizations();
    return catalog.text("cloudManagedByOrganizationError");
}

std::optional<std::string> cloudRefusalMessageFor(const std::exception& error, const AppLocalizations& l10n) {
    if (findCloudFeaturesDisabled(error)) {
        return cloudManagedByOrganizationMessage(&l10n);
    }
    return std::nullopt;
}

std::optional<std::string> cloudRefusalMessageFor(const std::exception_ptr& error, const AppLocalizations& l10n) {
    if (!error) {
        return std::nullopt;
    }
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return cloudRefusalMessageFor(e, l10n);
    } catch (...) {
        if (findCloudFeaturesDisabled(errorTextOf(error))) {
            return cloudManagedByOrganizationMessage(&l10n);
        }
        return std::nullopt;
    }
}

}  // namespace quorvel
