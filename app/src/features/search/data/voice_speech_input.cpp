#include "features/search/data/voice_speech_input.h"

namespace quorvel::search {

Future<std::vector<std::string>> UnavailableSpeechRecognizer::localeIds() {
    return makeReadyFuture(scheduler_, std::vector<std::string>{});
}

Future<bool> UnavailableSpeechRecognizer::initialize(ErrorHandler /*onError*/) {
    return makeReadyFuture(scheduler_, false);
}

Future<void> UnavailableSpeechRecognizer::listen(const SpeechListenOptions& /*options*/, ResultHandler /*onResult*/,
                                                 SoundLevelHandler /*onSoundLevel*/) {
    return makeFailedFuture<void>(scheduler_, SpeechListenFailure("speech input is not available", false));
}

}  // namespace quorvel::search
