#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "shared/errors/user_facing_error.h"

namespace quorvel {

// Text edited in a PDF that the PDF's fonts cannot draw: the characters (each a one-character
// string). The user reads the catalog's pdfEditorTextNotDrawable with the characters
// described by SignatureNameScript::describe. Text form: "UndrawableText(" + description + ")".
class UndrawableText : public std::runtime_error, public UserFacingError {
public:
    explicit UndrawableText(std::vector<std::string> characters);

    const std::vector<std::string>& characters() const noexcept { return characters_; }
    std::string userMessage(const AppLocalizations& l10n) const override;

protected:
    UndrawableText(std::string_view typeName, std::vector<std::string> characters);

private:
    std::vector<std::string> characters_;
};

// A PDF that the system generates would hold characters that its embedded fonts cannot draw,
// so no PDF is written. Raised by the PDF font preparation, the slide PDF writer, the letter
// renderer, the PDF translation and the bidi planner. The user reads the catalog's
// pdfGeneratedTextNotDrawable. Text form: "UndrawableDocumentText(" + description + ")".
class UndrawableDocumentText : public UndrawableText {
public:
    explicit UndrawableDocumentText(std::vector<std::string> characters);

    std::string userMessage(const AppLocalizations& l10n) const override;
};

}  // namespace quorvel
