#pragma once

#include <string_view>

namespace quorvel::text {

// How a text is cleaned before it is spoken; the voice session takes `reply` by default.
enum class SpeechCleaning { plain, reply };

constexpr std::string_view toString(SpeechCleaning cleaning) {
    return cleaning == SpeechCleaning::plain ? "SpeechCleaning.plain" : "SpeechCleaning.reply";
}

}  // namespace quorvel::text
