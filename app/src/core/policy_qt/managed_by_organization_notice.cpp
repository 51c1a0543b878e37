#include "core/policy_qt/managed_by_organization_notice.h"

#include "l10n/app_localizations.h"
#include "shared/errors/cloud_refusals.h"
#include "shared/feedback_qt/snack_bar_host_widget.h"

namespace quorvel::policy {

bool showPolicyNotice(QWidget* context, const std::string& message) {
    feedback::SnackBarContent content;
    content.message = message;
    return feedback::showAppSnackBar(context, std::move(content)).has_value();
}

bool showCloudManagedByOrganization(QWidget* context) {
    return showPolicyNotice(context, cloudManagedByOrganizationMessage());
}

bool showAiManagedByOrganization(QWidget* context) {
    return showPolicyNotice(context, currentAppLocalizations().text("aiModeManagedByOrganizationError"));
}

}  // namespace quorvel::policy
