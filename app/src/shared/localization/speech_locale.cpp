#include "shared/localization/speech_locale.h"

#include <algorithm>

namespace quorvel {

namespace {

std::string asciiLower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    return out;
}

}  // namespace

std::optional<std::string> bestSpeechLocaleId(std::string_view appLanguageCode, std::span<const std::string> ids) {
    const std::string wanted = asciiLower(appLanguageCode);
    for (const std::string& id : ids) {
        const std::string_view language = std::string_view(id).substr(0, id.find_first_of("-_"));
        if (asciiLower(language) == wanted) {
            return id;
        }
    }
    return std::nullopt;
}

Future<std::optional<std::string>> micLocaleIdForAppLocale(SpeechRecognizerLocales& recognizer,
                                                           std::string_view appLanguageCode, Scheduler& scheduler) {
    using Answer = std::optional<std::string>;
    Future<std::vector<std::string>> ids;
    try {
        ids = recognizer.localeIds();
    } catch (...) {
        // A recogniser that refuses at once is no different from one that fails later.
    }
    if (!ids.valid()) {
        return makeReadyFuture(scheduler, Answer{});
    }
    return ids
        .then([code = std::string(appLanguageCode)](const std::vector<std::string>& offered) -> Answer {
            return bestSpeechLocaleId(code, offered);
        })
        .recover([](std::exception_ptr) -> Answer { return std::nullopt; });
}

}  // namespace quorvel
