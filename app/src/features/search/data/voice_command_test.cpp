#include "features/search/data/voice_command.h"

#include <gtest/gtest.h>

#include <string>

namespace quorvel::search {
namespace {

struct Case {
    const char* name;
    const char* spoken;
    VoiceCommandType type;
    const char* text;
};

TEST(VoiceCommandHandlerTest, TellsCommandsFromSearches) {
    const Case cases[] = {
        {"searchFor", "Search for invoices", VoiceCommandType::search, "invoices"},
        {"showMeBeatsShow", "show me receipts from May", VoiceCommandType::search, "receipts from may"},
        {"lookUp", "look up tax", VoiceCommandType::search, "tax"},
        {"lookFor", "  Look for   contracts ", VoiceCommandType::search, "contracts"},
        {"find", "find the lease", VoiceCommandType::search, "the lease"},
        {"searchAlone", "search bank", VoiceCommandType::search, "bank"},
        {"prefixWithoutRestIsPlainText", "Search", VoiceCommandType::search, "Search"},
        {"prefixMustStartText", "please find it", VoiceCommandType::search, "please find it"},
        {"vaultAnywhere", "Please open my vault now", VoiceCommandType::openVault, ""},
        {"goToVault", "go  to vault", VoiceCommandType::openVault, ""},
        {"settings", "open settings please", VoiceCommandType::openSettings, ""},
        {"settingsNeedsVerb", "Scanner settings", VoiceCommandType::search, "Scanner settings"},
        {"scanWord", "Scan this receipt", VoiceCommandType::openScanner, ""},
        {"scanAlone", "scan", VoiceCommandType::openScanner, ""},
        {"newNoteEmpty", "New note", VoiceCommandType::createNote, ""},
        {"makeANote", "make a note call the bank", VoiceCommandType::createNote, "call the bank"},
        {"createNoteLowered", "Create note Buy MILK", VoiceCommandType::createNote, "buy milk"},
        {"noteBeforeVault", "create note open my vault", VoiceCommandType::createNote, "open my vault"},
        {"caseKept", "Quarterly Report", VoiceCommandType::search, "Quarterly Report"},
        {"empty", "   ", VoiceCommandType::search, ""},
        {"nonAsciiLowered", "Find MÜLLER Rechnung", VoiceCommandType::search, "müller rechnung"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const VoiceCommandResult result = VoiceCommandHandler::parse(c.spoken);
        EXPECT_EQ(voiceCommandTypeName(result.type), voiceCommandTypeName(c.type));
        EXPECT_EQ(result.text, c.text);
    }
}

}  // namespace
}  // namespace quorvel::search
