#pragma once

#include <exception>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace quorvel {

class AppLocalizations;

// The organisation policy's refusal of cloud features, as far as user messages need it.

// A cloud operation refused because the organisation allows only on-device work. Feature
// names are single words ("createPublicDocumentShare").
// Text form: "CloudFeaturesDisabled: " + feature + " blocked by your organization".
class CloudFeaturesDisabled : public std::runtime_error {
public:
    explicit CloudFeaturesDisabled(std::string feature);

    const std::string& feature() const noexcept { return feature_; }

private:
    std::string feature_;
};

// The refusal the error is, or the one its text still carries after being wrapped or passed
// on as text.
std::optional<CloudFeaturesDisabled> findCloudFeaturesDisabled(const std::exception& error);
std::optional<CloudFeaturesDisabled> findCloudFeaturesDisabled(std::string_view errorText);

// The catalog's cloudManagedByOrganizationError, in the given catalog or the current one.
std::string cloudManagedByOrganizationMessage(const AppLocalizations* l10n = nullptr);

// That message when the error is (or carries) a CloudFeaturesDisabled, else nothing.
std::optional<std::string> cloudRefusalMessageFor(const std::exception_ptr& error, const AppLocalizations& l10n);
std::optional<std::string> cloudRefusalMessageFor(const std::exception& error, const AppLocalizations& l10n);

}  // namespace quorvel
