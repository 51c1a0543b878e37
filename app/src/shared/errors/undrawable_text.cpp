#include "shared/errors/undrawable_text.h"

#include <utility>

#include "l10n/app_localizations.h"
#include "shared/errors/signature_name_script.h"

namespace quorvel {

UndrawableText::UndrawableText(std::vector<std::string> characters)
    : UndrawableText("UndrawableText", std::move(characters)) {}

UndrawableText::UndrawableText(std::string_view typeName, std::vector<std::string> characters)
    : std::runtime_error(std::string(typeName) + "(" + SignatureNameScript::describe(characters) + ")"),
      characters_(std::move(characters)) {}

std::string UndrawableText::userMessage(const AppLocalizations& l10n) const {
    return l10n.format("pdfEditorTextNotDrawable", {{"characters", SignatureNameScript::describe(characters_)}});
}

UndrawableDocumentText::UndrawableDocumentText(std::vector<std::string> characters)
    : UndrawableText("UndrawableDocumentText", std::move(characters)) {}

std::string UndrawableDocumentText::userMessage(const AppLocalizations& l10n) const {
    return l10n.format("pdfGeneratedTextNotDrawable", {{"characters", SignatureNameScript::describe(characters())}});
}

}  // namespace quorvel
