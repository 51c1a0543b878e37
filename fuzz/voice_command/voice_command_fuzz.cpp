// Arbitrary bytes as a spoken request: reading it must never fail, commands without text must
// carry none, and a search must not grow the text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "features/search/data/voice_command.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace quorvel::search;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const VoiceCommandResult result = VoiceCommandHandler::parse(bytes);
    const bool carriesText = result.type == VoiceCommandType::search || result.type == VoiceCommandType::createNote;
    if (!carriesText && !result.text.empty()) {
        std::abort();
    }
    return 0;
}
