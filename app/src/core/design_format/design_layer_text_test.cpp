#include "core/design_format/design_layer_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quorvel::design_format {
namespace {

using Json = nlohmann::ordered_json;

TEST(DesignLayerText, CollectsTrimmedTextLayersPageByPage) {
    struct Case {
        const char* name;
        const char* json;
        const char* expected;
    };
    const Case cases[] = {
        {"pages in order",
         R"({"pages":[{"layers":[{"kind":"text","text":" Title "},{"kind":"image","text":"skip"}]},
                      {"layers":[{"kind":"text","text":"Body"}]}]})",
         "Title\nBody"},
        {"one page without pages key",
         R"({"layers":[{"kind":"text","text":"Only"},{"kind":"text","text":" \t\n"},{"kind":"text","text":"\u3000 Two\u00a0"}]})",
         "Only\nTwo"},
        {"a design file wraps the design",
         R"({"format":"quorvel.design","formatVersion":1,"design":{"schemaVersion":1,
             "pages":[{"layers":[{"kind":"text","text":"Inside"}]}]}})",
         "Inside"},
        {"odd shapes are passed over",
         R"({"pages":[5,{"layers":"no"},{"layers":[7,{"kind":"text","text":3},{"kind":"text"}]}]})", ""},
        {"pages that is not a list makes the object its page",
         R"({"pages":{"layers":[]},"layers":[{"kind":"text","text":"Self"}]})", "Self"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(designLayerText(Json::parse(c.json)), c.expected);
    }
}

TEST(DesignLayerText, ReadsFileBytesOrGivesNothing) {
    const std::string file =
        R"({"format":"quorvel.design","formatVersion":1,"design":{"schemaVersion":1,"layers":[{"kind":"text","text":"Hello"}]}})";
    EXPECT_EQ(designLayerTextOfBytes(std::vector<std::uint8_t>(file.begin(), file.end())), "Hello");
    const std::string notDesign = R"({"format":"other"})";
    EXPECT_EQ(designLayerTextOfBytes(std::vector<std::uint8_t>(notDesign.begin(), notDesign.end())), std::nullopt);
}

}  // namespace
}  // namespace quorvel::design_format
