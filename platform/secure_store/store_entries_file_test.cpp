#include "secure_store/store_entries_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quorvel::secure_store {
namespace {

TEST(StoreEntriesFileTest, WrittenEntriesParseBack) {
    const StoreEntries entries = {{"quorvel_doc_key_u1_text", "00ff"}, {"name with \"quotes\"", ""}};
    EXPECT_EQ(parseStoreEntries(serializeStoreEntries(entries)), entries);
    EXPECT_EQ(parseStoreEntries(serializeStoreEntries({})), StoreEntries{});
}

TEST(StoreEntriesFileTest, AnythingElseIsNotAnEntriesFile) {
    struct Case {
        const char* name;
        const char* text;
    };
    const std::vector<Case> cases = {
        {"empty", ""},
        {"not JSON", "entries"},
        {"cut off", R"({"version":1,"entries":{"a":"00")"},
        {"an array", R"([1])"},
        {"no version", R"({"entries":{}})"},
        {"another version", R"({"version":2,"entries":{}})"},
        {"version as text", R"({"version":"1","entries":{}})"},
        {"no entries", R"({"version":1})"},
        {"entries as a list", R"({"version":1,"entries":[]})"},
        {"value not text", R"({"version":1,"entries":{"a":12}})"},
        {"odd hex", R"({"version":1,"entries":{"a":"abc"}})"},
        {"upper-case hex", R"({"version":1,"entries":{"a":"AB"}})"},
        {"not hex", R"({"version":1,"entries":{"a":"zz"}})"},
        {"empty name", R"({"version":1,"entries":{"":"00"}})"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(parseStoreEntries(c.text), std::nullopt) << c.name;
    }
}

}  // namespace
}  // namespace quorvel::secure_store
