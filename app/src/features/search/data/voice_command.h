#pragma once

#include <string>
#include <string_view>

namespace quorvel::search {

// What a spoken request to the library search asks for.
enum class VoiceCommandType { search, createNote, openScanner, openVault, openSettings };

std::string_view voiceCommandTypeName(VoiceCommandType type);

// A spoken request, read: the command and its text (the search words for `search`, the note
// text for `createNote`, empty for the others).
struct VoiceCommandResult {
    VoiceCommandType type = VoiceCommandType::search;
    std::string text;

    friend bool operator==(const VoiceCommandResult&, const VoiceCommandResult&) = default;
};

// Tells a spoken command from a search request. The command phrases are English only.
class VoiceCommandHandler {
public:
    // Never fails. Texts taken from a command or search phrase are lower-case; a text that
    // matches no phrase is searched for as spoken (trimmed, case kept).
    static VoiceCommandResult parse(std::string_view spokenText);
};

}  // namespace quorvel::search
