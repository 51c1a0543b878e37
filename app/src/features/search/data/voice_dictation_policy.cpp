#include "features/search/data/voice_dictation_policy.h"

#include "l10n/app_localizations.h"

namespace quorvel::search {

namespace {

std::string aiSettingPlace(const AppLocalizations& l10n) {
    return l10n.text("settingsTitle") + " › " + l10n.text("settingsAi");
}

std::string replaceLocation(std::string_view pattern, const std::string& location) {
    std::string text(pattern);
    constexpr std::string_view kPlaceholder = "{location}";
    if (const auto at = text.find(kPlaceholder); at != std::string::npos) {
        text.replace(at, kPlaceholder.size(), location);
    }
    return text;
}

}  // namespace

DictationDecision decideDictationRecognizer(std::string_view feature, bool organizationBlocksCloud,
                                            [[maybe_unused]] bool listening, const DictationAiState& ai,
                                            bool allowOnlineRecognition) {
    if (ai.managedByOrganization || ai.mode == AiMode::off) {
        throw AiDisabled(std::string(feature), AiMode::off, ai.managedByOrganization);
    }
    if (ai.mode == AiMode::localOnly) {
        return {true, DictationBlockReason::aiLocalOnly};
    }
    if (organizationBlocksCloud) {
        return {true, DictationBlockReason::organizationCloudPolicy};
    }
    if (!allowOnlineRecognition) {
        return {true, DictationBlockReason::personSetting};
    }
    return {};
}

std::string voiceInputRefusalText(const AiDisabled& refusal, const AppLocalizations& l10n) {
    if (refusal.managedByOrganization()) {
        return l10n.text("aiModeManagedByOrganizationError");
    }
    return replaceLocation(kVoiceInputAiOffEnglish, aiSettingPlace(l10n));
}

std::optional<std::string> voiceInputKeptOnDeviceText(DictationBlockReason reason, const AppLocalizations& l10n) {
    switch (reason) {
    case DictationBlockReason::aiLocalOnly:
        return l10n.format("aiModeLocalOnlyError", {{"location", aiSettingPlace(l10n)}});
    case DictationBlockReason::organizationCloudPolicy:
        return std::string(kVoiceInputNeedsOnlineManagedEnglish);
    case DictationBlockReason::personSetting:
        return std::nullopt;
    }
    return std::nullopt;
}

GuardDictationPolicy::GuardDictationPolicy(std::function<DictationAiState()> aiState,
                                           std::function<bool()> organizationBlocksCloud,
                                           const AppLocalizations& l10n)
    : aiState_(std::move(aiState)), organizationBlocksCloud_(std::move(organizationBlocksCloud)), l10n_(l10n) {}

DictationDecision GuardDictationPolicy::decide(bool listening) {
    return decideDictationRecognizer(kVoiceSearchDictationFeature, organizationBlocksCloud_(), listening, aiState_(),
                                     true);
}

std::string GuardDictationPolicy::refusalText(const AiDisabled& refusal) const {
    return voiceInputRefusalText(refusal, l10n_);
}

std::optional<std::string> GuardDictationPolicy::keptOnDeviceText(DictationBlockReason reason) const {
    return voiceInputKeptOnDeviceText(reason, l10n_);
}

}  // namespace quorvel::search
