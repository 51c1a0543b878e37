#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "shared/errors/ai_refusals.h"

namespace quorvel {
class AppLocalizations;
}

namespace quorvel::search {

// The feature name the voice search asks the dictation policy about.
inline constexpr std::string_view kVoiceSearchDictationFeature = "voiceSearchDictation";

// Why recognition must stay on the device.
enum class DictationBlockReason { aiLocalOnly, organizationCloudPolicy, personSetting };

// Whether the speech recognizer may send audio off the device.
struct DictationDecision {
    bool onDeviceOnly = false;
    // Set exactly when onDeviceOnly is.
    std::optional<DictationBlockReason> blockReason;

    friend bool operator==(const DictationDecision&, const DictationDecision&) = default;
};

// The AI call guard's word at the time of asking.
struct DictationAiState {
    AiMode mode = AiMode::on;
    bool managedByOrganization = false;
};

// Throws AiDisabled for `feature` when voice input is refused altogether (AI off, or turned
// off by the organisation). Otherwise recognition stays on the device when AI is local only,
// when the organisation blocks cloud features or when the person does not allow online
// recognition, in that order of reasons. Whether listening is about to start does not change
// the answer; it is part of the question so a refusal can be told apart from a probe.
DictationDecision decideDictationRecognizer(std::string_view feature, bool organizationBlocksCloud, bool listening,
                                            const DictationAiState& ai, bool allowOnlineRecognition);

// English texts for catalog keys the message catalog does not carry yet.
inline constexpr std::string_view kVoiceInputAiOffEnglish =
    "Voice input needs AI, which is turned off. You can turn it on in {location}.";
inline constexpr std::string_view kVoiceInputNeedsOnlineManagedEnglish =
    "Your organization keeps voice input on this device, and this language can't be recognized on this device.";

// The sentence shown when voice input is refused altogether.
std::string voiceInputRefusalText(const AiDisabled& refusal, const AppLocalizations& l10n);
// The sentence shown when on-device recognition is unavailable although the decision requires it;
// nothing for the person's own setting.
std::optional<std::string> voiceInputKeptOnDeviceText(DictationBlockReason reason, const AppLocalizations& l10n);

// What the voice search overlay asks of the dictation policy.
class VoiceDictationPolicy {
public:
    virtual ~VoiceDictationPolicy() = default;
    // Throws AiDisabled when voice input is refused; any other failure passes on.
    virtual DictationDecision decide(bool listening) = 0;
    virtual std::string refusalText(const AiDisabled& refusal) const = 0;
    virtual std::optional<std::string> keptOnDeviceText(DictationBlockReason reason) const = 0;
};

// The policy over the AI call guard and the organisation's cloud setting, read at each question.
// Online recognition is always allowed by the person here.
class GuardDictationPolicy final : public VoiceDictationPolicy {
public:
    GuardDictationPolicy(std::function<DictationAiState()> aiState, std::function<bool()> organizationBlocksCloud,
                         const AppLocalizations& l10n);

    DictationDecision decide(bool listening) override;
    std::string refusalText(const AiDisabled& refusal) const override;
    std::optional<std::string> keptOnDeviceText(DictationBlockReason reason) const override;

private:
    std::function<DictationAiState()> aiState_;
    std::function<bool()> organizationBlocksCloud_;
    const AppLocalizations& l10n_;
};

}  // namespace quorvel::search
