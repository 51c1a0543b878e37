#include "features/search/data/voice_search_session.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "features/search/data/query_text.h"

namespace quorvel::search {

std::string cutVoiceTranscript(std::string_view words) {
    std::u16string units = query_text::utf16(words);
    if (units.size() <= kVoiceTranscriptMaxUnits) {
        return std::string(words);
    }
    std::size_t keep = kVoiceTranscriptMaxUnits;
    const char16_t last = units[keep - 1];
    if (last >= 0xD800 && last <= 0xDBFF) {
        --keep;
    }
    units.resize(keep);
    return query_text::utf8(units);
}

std::string VoiceSearchState::statusText() const {
    if (!transcript.empty()) {
        return transcript;
    }
    return std::string(listening ? kVoiceListening : kVoicePreparing);
}

double VoiceSearchState::circleDiameter() const {
    if (!listening) {
        return kVoiceCircleDiameter;
    }
    return kVoiceCircleDiameter + kVoiceCircleGrowth * std::clamp(soundLevel, 0.0, 10.0) / 10.0;
}

template <class F>
auto VoiceSearchSession::guarded(F step) {
    return [weak = std::weak_ptr<VoiceSearchSession*>(self_), step = std::move(step)](auto&&... args) {
        const auto alive = weak.lock();
        if (!alive || *alive == nullptr || !(*alive)->shown_) {
            return;
        }
        step(**alive, std::forward<decltype(args)>(args)...);
    };
}

VoiceSearchSession::VoiceSearchSession(Collaborators collaborators, ChangeHandler onChanged, CloseHandler onClose)
    : collaborators_(std::move(collaborators)), onChanged_(std::move(onChanged)), onClose_(std::move(onClose)) {}

VoiceSearchSession::~VoiceSearchSession() {
    *self_ = nullptr;
    if (shown_) {
        shown_ = false;
        cancelTimers();
        collaborators_.recognizer.stop();
    }
}

void VoiceSearchSession::start() {
    if (!askPolicy(false)) {
        return;
    }
    collaborators_.microphone.request().onComplete(guarded([](VoiceSearchSession& self, const Outcome<bool>& granted) {
        if (!granted.ok() || !granted.value()) {
            self.setError(std::string(kVoiceMicrophoneRequired));
            return;
        }
        self.initializeRecognizer();
    }));
}

std::optional<DictationDecision> VoiceSearchSession::askPolicy(bool listening) {
    try {
        return collaborators_.policy.decide(listening);
    } catch (const AiDisabled& refusal) {
        setError(collaborators_.policy.refusalText(refusal));
        return std::nullopt;
    }
}

void VoiceSearchSession::initializeRecognizer() {
    auto onError = guarded([](VoiceSearchSession& self, const std::string& /*error*/) { self.onRecognizerError(); });
    collaborators_.recognizer.initialize(std::move(onError))
        .onComplete(guarded([](VoiceSearchSession& self, const Outcome<bool>& available) {
            if (!available.ok() || !available.value()) {
                self.setError(std::string(kVoiceRecognitionUnavailable));
                return;
            }
            self.startListening();
        }));
}

void VoiceSearchSession::onRecognizerError() {
    state_.listening = false;
    if (state_.transcript.empty()) {
        state_.error = std::string(kVoiceNothingHeard);
    }
    changed();
}

void VoiceSearchSession::startListening() {
    const auto decision = askPolicy(true);
    if (!decision) {
        return;
    }
    state_.listening = true;
    state_.error.reset();
    state_.transcript.clear();
    changed();
    micLocaleIdForAppLocale(collaborators_.recognizer, collaborators_.appLanguageCode, collaborators_.scheduler)
        .onComplete(guarded([decision = *decision](VoiceSearchSession& self,
                                                   const Outcome<std::optional<std::string>>& locale) {
            self.listenWith(decision, locale.ok() ? locale.value() : std::nullopt);
        }));
}

void VoiceSearchSession::listenWith(const DictationDecision& decision, std::optional<std::string> localeId) {
    SpeechListenOptions options;
    options.localeId = std::move(localeId);
    options.onDeviceOnly = decision.onDeviceOnly;
    auto onResult = guarded([](VoiceSearchSession& self, const SpeechRecognitionResult& result) { self.onResult(result); });
    auto onLevel = guarded([](VoiceSearchSession& self, double level) { self.onSoundLevel(level); });
    collaborators_.recognizer.listen(options, std::move(onResult), std::move(onLevel))
        .onComplete(guarded([decision](VoiceSearchSession& self, const Outcome<void>& started) {
            if (!started.ok()) {
                self.state_.listening = false;
                std::optional<std::string> text;
                try {
                    std::rethrow_exception(started.failure());
                } catch (const SpeechListenFailure& failure) {
                    if (failure.onDeviceUnavailable() && decision.blockReason) {
                        text = self.collaborators_.policy.keptOnDeviceText(*decision.blockReason);
                    }
                } catch (...) {
                }
                self.setError(text.value_or(std::string(kVoiceRecognitionUnavailable)));
                return;
            }
            self.collaborators_.scheduler.cancel(self.longestTimer_);
            self.longestTimer_ = self.collaborators_.scheduler.postDelayed(
                kVoiceLongestListening, self.guarded([](VoiceSearchSession& session) {
                    session.longestTimer_ = 0;
                    if (session.state_.listening) {
                        session.finishListening();
                    }
                }));
            self.resetSilenceTimer();
        }));
}

void VoiceSearchSession::onSoundLevel(double level) {
    const auto now = collaborators_.scheduler.now();
    if (lastSoundLevelAt_ && now - *lastSoundLevelAt_ < kVoiceSoundLevelInterval) {
        return;
    }
    lastSoundLevelAt_ = now;
    state_.soundLevel = level;
    resetSilenceTimer();
    changed();
}

void VoiceSearchSession::onResult(const SpeechRecognitionResult& result) {
    state_.transcript = cutVoiceTranscript(result.words);
    changed();
    if (result.isFinal) {
        finishListening();
    }
}

void VoiceSearchSession::resetSilenceTimer() {
    collaborators_.scheduler.cancel(silenceTimer_);
    silenceTimer_ = 0;
    if (!state_.listening || state_.transcript.empty()) {
        return;
    }
    silenceTimer_ = collaborators_.scheduler.postDelayed(kVoiceSilence, guarded([](VoiceSearchSession& self) {
                                                             self.silenceTimer_ = 0;
                                                             if (self.state_.listening) {
                                                                 self.finishListening();
                                                             }
                                                         }));
}

void VoiceSearchSession::finishListening() {
    collaborators_.recognizer.stop();
    cancelTimers();
    state_.listening = false;
    changed();
    // Several things may finish one utterance (a late final result, silence, the cap); only
    // the first schedules the close.
    if (state_.transcript.empty() || closing_) {
        return;
    }
    closing_ = true;
    closeTimer_ = collaborators_.scheduler.postDelayed(kVoiceCloseDelay, guarded([](VoiceSearchSession& self) {
                                                           self.closeTimer_ = 0;
                                                           self.close(self.state_.transcript);
                                                       }));
}

void VoiceSearchSession::retry() {
    if (!shown_) {
        return;
    }
    state_.error.reset();
    changed();
    startListening();
}

void VoiceSearchSession::dismiss() {
    close(std::nullopt);
}

void VoiceSearchSession::openSettings() {
    collaborators_.microphone.openAppSettings();
}

void VoiceSearchSession::cancelTimers() {
    collaborators_.scheduler.cancel(silenceTimer_);
    collaborators_.scheduler.cancel(longestTimer_);
    silenceTimer_ = 0;
    longestTimer_ = 0;
}

void VoiceSearchSession::close(std::optional<std::string> text) {
    if (!shown_) {
        return;
    }
    shown_ = false;
    cancelTimers();
    collaborators_.scheduler.cancel(closeTimer_);
    closeTimer_ = 0;
    collaborators_.recognizer.stop();
    // Last: the handler may destroy this session.
    if (onClose_) {
        auto handler = std::move(onClose_);
        handler(std::move(text));
    }
}

void VoiceSearchSession::setError(std::string error) {
    state_.error = std::move(error);
    changed();
}

void VoiceSearchSession::changed() {
    if (onChanged_) {
        onChanged_();
    }
}

}  // namespace quorvel::search
