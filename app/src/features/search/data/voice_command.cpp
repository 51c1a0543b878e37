#include "features/search/data/voice_command.h"

#include <array>
#include <optional>

#include "features/search/data/query_text.h"
#include "regex/regex.h"

namespace quorvel::search {

namespace {

using regex::Regex;
using regex::RegexError;
using regex::RegexFlags;
using regex::RegexMatch;

struct CommandPattern {
    const char* pattern;
    VoiceCommandType type;
    // Whether the text after the phrase (group 1) is the command's text.
    bool takesRest;
};

// First match wins. A longer search prefix stands before a shorter one that begins it, so
// "show me receipts" searches for "receipts", not "me receipts".
constexpr std::array<CommandPattern, 5> kPatterns{{
    {R"(^(?:create|make|new)\s+(?:a\s+)?note\s*(.*))", VoiceCommandType::createNote, true},
    {R"(^scan\b)", VoiceCommandType::openScanner, false},
    {R"((?:open|go\s+to)\s+(?:my\s+)?vault)", VoiceCommandType::openVault, false},
    {R"((?:open|go\s+to)\s+settings)", VoiceCommandType::openSettings, false},
    {R"(^(?:search for|look for|look up|show me|search|find|show)\s+(.*))", VoiceCommandType::search, true},
}};

const std::array<Regex, kPatterns.size()>& compiledPatterns() {
    static const std::array<Regex, kPatterns.size()> compiled = [] {
        RegexFlags flags;
        flags.caseInsensitive = true;
        return std::array<Regex, kPatterns.size()>{
            Regex(kPatterns[0].pattern, flags), Regex(kPatterns[1].pattern, flags),
            Regex(kPatterns[2].pattern, flags), Regex(kPatterns[3].pattern, flags),
            Regex(kPatterns[4].pattern, flags)};
    }();
    return compiled;
}

}  // namespace

std::string_view voiceCommandTypeName(VoiceCommandType type) {
    switch (type) {
    case VoiceCommandType::search:
        return "search";
    case VoiceCommandType::createNote:
        return "createNote";
    case VoiceCommandType::openScanner:
        return "openScanner";
    case VoiceCommandType::openVault:
        return "openVault";
    case VoiceCommandType::openSettings:
        return "openSettings";
    }
    return "search";
}

VoiceCommandResult VoiceCommandHandler::parse(std::string_view spokenText) {
    const std::u16string spoken = query_text::utf16(spokenText);
    const std::u16string lowered = query_text::lower(query_text::trim(spoken));
    const auto& compiled = compiledPatterns();
    for (std::size_t i = 0; i < kPatterns.size(); ++i) {
        std::optional<RegexMatch> match;
        try {
            match = compiled[i].firstMatch(std::u16string_view(lowered));
        } catch (const RegexError&) {
            // A search that hits the engine's limits counts as no match.
            continue;
        }
        if (!match) {
            continue;
        }
        std::string text;
        if (kPatterns[i].takesRest && match->hasGroup(1)) {
            text = query_text::utf8(query_text::trim(match->group16(1)));
        }
        return {kPatterns[i].type, std::move(text)};
    }
    return {VoiceCommandType::search, query_text::utf8(query_text::trim(spoken))};
}

}  // namespace quorvel::search
