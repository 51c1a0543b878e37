#pragma once

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/async/future.h"
#include "core/async/scheduler.h"
#include "shared/localization/speech_locale.h"

namespace quorvel::search {

// One recognition result: the words heard so far and whether the utterance is complete.
struct SpeechRecognitionResult {
    std::string words;
    bool isFinal = false;
};

// How one utterance is listened to. Settings not named here stay the recognizer's defaults.
struct SpeechListenOptions {
    std::optional<std::string> localeId;
    bool dictationMode = true;
    bool partialResults = true;
    bool onDeviceOnly = false;
};

// Recognition could not start. `onDeviceUnavailable`: the decision asked for on-device
// recognition and this language has none.
class SpeechListenFailure : public std::runtime_error {
public:
    SpeechListenFailure(const std::string& message, bool onDeviceUnavailable)
        : std::runtime_error(message), onDeviceUnavailable_(onDeviceUnavailable) {}
    bool onDeviceUnavailable() const noexcept { return onDeviceUnavailable_; }

private:
    bool onDeviceUnavailable_;
};

// The platform's speech recognizer: one shared instance per process.
class SpeechRecognizer : public SpeechRecognizerLocales {
public:
    using ErrorHandler = std::function<void(const std::string& error)>;
    using ResultHandler = std::function<void(const SpeechRecognitionResult& result)>;
    using SoundLevelHandler = std::function<void(double level)>;

    // Yields whether recognition is available; `onError` hears the errors of later listening.
    virtual Future<bool> initialize(ErrorHandler onError) = 0;
    // Starts listening; fails (SpeechListenFailure or another error) when it cannot start.
    virtual Future<void> listen(const SpeechListenOptions& options, ResultHandler onResult,
                                SoundLevelHandler onSoundLevel) = 0;
    virtual void stop() = 0;
};

// The microphone permission and the app's system settings page.
class MicrophonePermission {
public:
    virtual ~MicrophonePermission() = default;
    virtual Future<bool> request() = 0;
    virtual void openAppSettings() = 0;
};

// The desktop has no speech input: the recognizer never becomes available and lists no locales.
class UnavailableSpeechRecognizer final : public SpeechRecognizer {
public:
    explicit UnavailableSpeechRecognizer(Scheduler& scheduler) : scheduler_(scheduler) {}

    Future<std::vector<std::string>> localeIds() override;
    Future<bool> initialize(ErrorHandler onError) override;
    Future<void> listen(const SpeechListenOptions& options, ResultHandler onResult,
                        SoundLevelHandler onSoundLevel) override;
    void stop() override {}

private:
    Scheduler& scheduler_;
};

// A desktop microphone needs no prompt of its own; the recognizer is what reports speech input
// missing. There is no settings page to open.
class DesktopMicrophonePermission final : public MicrophonePermission {
public:
    explicit DesktopMicrophonePermission(Scheduler& scheduler) : scheduler_(scheduler) {}

    Future<bool> request() override { return makeReadyFuture(scheduler_, true); }
    void openAppSettings() override {}

private:
    Scheduler& scheduler_;
};

}  // namespace quorvel::search
