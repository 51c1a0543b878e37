#pragma once

#include <string>

namespace quorvel {

class AppLocalizations;

// An error that carries its own sentence for the user. userMessageFor asks such an error
// first and shows its answer unchanged. Implemented next to std::exception by the errors of
// many areas (share links, document keys, finance, undrawable text...).
class UserFacingError {
public:
    virtual ~UserFacingError() = default;

    // The sentence to show, in the catalog's language. Must not throw.
    virtual std::string userMessage(const AppLocalizations& l10n) const = 0;

protected:
    UserFacingError() = default;
    UserFacingError(const UserFacingError&) = default;
    UserFacingError& operator=(const UserFacingError&) = default;
};

}  // namespace quorvel
