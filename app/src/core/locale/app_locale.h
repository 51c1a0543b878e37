#pragma once

#include <string>

namespace quorvel {

// A user-interface locale: a language code only, no script or region. The code is kept as
// given; canonicalLanguageCode ("l10n/app_language.h") gives its canonical form.
struct AppLocale {
    std::string languageCode;

    friend bool operator==(const AppLocale&, const AppLocale&) = default;
};

}  // namespace quorvel
