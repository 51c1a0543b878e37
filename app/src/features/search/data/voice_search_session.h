#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/async/scheduler.h"
#include "features/search/data/voice_dictation_policy.h"
#include "features/search/data/voice_speech_input.h"

namespace quorvel::search {

// Texts of the voice search overlay.
inline constexpr std::string_view kVoiceSearchBarrierLabel = "Voice Search";
inline constexpr std::string_view kVoiceMicrophoneRequired = "Microphone access is required for voice search";
inline constexpr std::string_view kVoiceRecognitionUnavailable = "Speech recognition not available";
inline constexpr std::string_view kVoiceNothingHeard = "I didn't catch that. Try again?";
inline constexpr std::string_view kVoiceListening = "Listening...";
inline constexpr std::string_view kVoicePreparing = "Preparing...";
inline constexpr std::string_view kVoiceSearching = "Searching...";
inline constexpr std::string_view kVoiceRetry = "Retry";
inline constexpr std::string_view kVoiceSettings = "Settings";
inline constexpr std::string_view kVoiceCancel = "Cancel";

// Limits of one utterance.
inline constexpr std::chrono::milliseconds kVoiceLongestListening{15'000};
inline constexpr std::chrono::milliseconds kVoiceSilence{3'000};
inline constexpr std::chrono::milliseconds kVoiceSoundLevelInterval{16};
inline constexpr std::chrono::milliseconds kVoiceCloseDelay{400};
inline constexpr std::size_t kVoiceTranscriptMaxUnits = 200;  // UTF-16 code units

// Look of the overlay.
inline constexpr std::chrono::milliseconds kVoiceFadeIn{250};
inline constexpr std::chrono::milliseconds kVoicePulsePeriod{1200};
inline constexpr double kVoicePulseMaxScale = 1.25;
inline constexpr double kVoiceBarrierOpacity = 0.64;
inline constexpr double kVoiceCircleDiameter = 120;
inline constexpr double kVoiceCircleGrowth = 30;
inline constexpr int kVoiceStatusMaxLines = 4;

// The first 200 UTF-16 code units of the words (never half a surrogate pair).
std::string cutVoiceTranscript(std::string_view words);

// What the overlay shows.
struct VoiceSearchState {
    bool listening = false;
    std::string transcript;
    double soundLevel = 0;
    std::optional<std::string> error;

    // The status line without an error: the transcript, "Listening..." or "Preparing...".
    std::string statusText() const;
    // "Searching..." stands under the status once listening ended with words.
    bool showsSearching() const { return !transcript.empty() && !listening; }
    bool showsRetry() const { return error.has_value(); }
    // "Settings" replaces "Cancel" after the microphone was refused.
    bool showsSettings() const { return error && *error == kVoiceMicrophoneRequired; }
    // 120, plus up to 30 with the sound level (clamped to 0..10) while listening.
    double circleDiameter() const;
};

// One showing of the voice search overlay, Qt-free: asks the dictation policy, the microphone
// permission and the speech recognizer, listens to one utterance and closes with its text.
// Runs on the scheduler's thread. `onClose` is called exactly once (with the transcript, or
// nothing when dismissed), unless the session is destroyed first; it may destroy the session.
class VoiceSearchSession {
public:
    struct Collaborators {
        SpeechRecognizer& recognizer;
        MicrophonePermission& microphone;
        VoiceDictationPolicy& policy;
        Scheduler& scheduler;
        // The effective app language, for the recognizer locale.
        std::string appLanguageCode;
    };
    using ChangeHandler = std::function<void()>;
    using CloseHandler = std::function<void(std::optional<std::string> text)>;

    VoiceSearchSession(Collaborators collaborators, ChangeHandler onChanged, CloseHandler onClose);
    VoiceSearchSession(const VoiceSearchSession&) = delete;
    VoiceSearchSession& operator=(const VoiceSearchSession&) = delete;
    ~VoiceSearchSession();

    // The overlay opened: ask the policy, the microphone and the recognizer, then listen. A
    // failure of the policy other than its refusal is thrown.
    void start();
    // Clears the error and listens again.
    void retry();
    // "Cancel" or a tap outside: closes with no text.
    void dismiss();
    // "Settings": the app's system settings page.
    void openSettings();

    const VoiceSearchState& state() const { return state_; }
    bool isShown() const { return shown_; }

private:
    std::optional<DictationDecision> askPolicy(bool listening);
    void initializeRecognizer();
    void startListening();
    void listenWith(const DictationDecision& decision, std::optional<std::string> localeId);
    void onRecognizerError();
    void onSoundLevel(double level);
    void onResult(const SpeechRecognitionResult& result);
    void resetSilenceTimer();
    void finishListening();
    void cancelTimers();
    void close(std::optional<std::string> text);
    void setError(std::string error);
    void changed();
    // Runs `step` only while this session lives and is shown.
    template <class F>
    auto guarded(F step);

    Collaborators collaborators_;
    ChangeHandler onChanged_;
    CloseHandler onClose_;
    VoiceSearchState state_;
    bool shown_ = true;
    bool closing_ = false;
    Scheduler::TimerId silenceTimer_ = 0;
    Scheduler::TimerId longestTimer_ = 0;
    Scheduler::TimerId closeTimer_ = 0;
    std::optional<Scheduler::TimePoint> lastSoundLevelAt_;
    std::shared_ptr<VoiceSearchSession*> self_ = std::make_shared<VoiceSearchSession*>(this);
};

}  // namespace quorvel::search
