#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/async/future.h"
#include "core/async/scheduler.h"

namespace quorvel {

// What the voice input needs of the speech recogniser: the ids of the locales it offers,
// such as "en_US" or "de-DE". The future fails (or the call throws) when the recogniser is
// unavailable or refuses.
class SpeechRecognizerLocales {
public:
    virtual ~SpeechRecognizerLocales() = default;
    virtual Future<std::vector<std::string>> localeIds() = 0;
};

// The first id, unchanged and in the given order, whose lower-cased part before the first
// "-" or "_" equals the lower-cased app language code; nothing when none does.
std::optional<std::string> bestSpeechLocaleId(std::string_view appLanguageCode, std::span<const std::string> ids);

// The recogniser locale to use for the app language (`appLanguageCode`, the effective app
// language of the UI). Any failure of the recogniser gives nothing; the answer arrives on
// `scheduler`.
Future<std::optional<std::string>> micLocaleIdForAppLocale(SpeechRecognizerLocales& recognizer,
                                                           std::string_view appLanguageCode, Scheduler& scheduler);

}  // namespace quorvel
