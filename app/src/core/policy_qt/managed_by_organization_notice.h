#pragma once

// The short notices that tell the user the organisation switched a feature area off.

#include <string>

class QWidget;

namespace quorvel::policy {

// A snack bar with the catalog's cloudManagedByOrganizationError when the context's window has a
// snack bar host; nothing otherwise. True when it was shown.
bool showCloudManagedByOrganization(QWidget* context);

// The same with aiModeManagedByOrganizationError.
bool showAiManagedByOrganization(QWidget* context);

// A plain snack bar of the default duration with an already translated message; the one form
// every refusal of this area takes.
bool showPolicyNotice(QWidget* context, const std::string& message);

}  // namespace quorvel::policy
