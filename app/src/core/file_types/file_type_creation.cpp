#include "core/file_types/file_type_creation.h"

#include "l10n/app_localizations.h"

namespace quorvel::file_types {

std::string FileTypeCreation::name(const AppLocalizations& l10n) const { return l10n.text(nameKey); }

std::string FileTypeCreation::blurb(const AppLocalizations& l10n) const { return l10n.text(blurbKey); }

}  // namespace quorvel::file_types
