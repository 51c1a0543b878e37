#include "core/router/route_extra_readers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace quorvel::router {
namespace {

using nlohmann::json;

json bytes(std::vector<std::uint8_t> data) {
    return json::binary(std::move(data));
}

TEST(RouteExtraReadersTest, ExtraMapIsTheMapOrEmpty) {
    const json map = {{"a", 1}};
    EXPECT_EQ(&extraMap(map), &map);
    EXPECT_TRUE(extraMap(json::array({1})).empty());
    EXPECT_TRUE(extraMap(json("text")).empty());
    EXPECT_TRUE(extraMap(RouteExtra{}).empty());
    EXPECT_TRUE(extraMap(RouteExtra::object(std::make_shared<const int>(3))).empty());
    EXPECT_EQ(extraMap(RouteExtra::plain(map)), map);
}

TEST(RouteExtraReadersTest, StringList) {
    EXPECT_EQ(stringListFromExtra(json::array({"a", 1, nullptr, "b"})), (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(stringListFromExtra(json("a")).empty());
    EXPECT_TRUE(stringListFromExtra(json::object()).empty());
}

TEST(RouteExtraReadersTest, Integers) {
    const struct {
        const char* name;
        json value;
        std::optional<std::int64_t> expected;
    } rows[] = {
        {"integer", 7, 7},
        {"negative", -7, -7},
        {"real truncated", 2.9, 2},
        {"negative real truncated", -2.9, -2},
        {"text", "3", std::nullopt},
        {"boolean", true, std::nullopt},
        {"nan", std::nan(""), std::nullopt},
        {"infinity", std::numeric_limits<double>::infinity(), std::nullopt},
        {"too large real", 1e19, std::nullopt},
        {"too large unsigned", std::uint64_t{1} << 63, std::nullopt},
        {"null", nullptr, std::nullopt},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(routeExtraInt(row.value), row.expected);
    }
}

TEST(RouteExtraReadersTest, Bytes) {
    const struct {
        const char* name;
        json value;
        std::optional<ByteBuffer> expected;
    } rows[] = {
        {"list in range", json::array({0, 255}), ByteBuffer{0, 255}},
        {"value above", json::array({0, 256}), std::nullopt},
        {"negative", json::array({-1}), std::nullopt},
        {"text element", json::array({1, "2"}), std::nullopt},
        {"real element", json::array({1.0}), std::nullopt},
        {"empty list", json::array(), ByteBuffer{}},
        {"buffer", bytes({1, 2, 3}), ByteBuffer{1, 2, 3}},
        {"text", "abc", std::nullopt},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(routeExtraBytes(row.value), row.expected);
    }
    const auto map = routeExtraByteMap(json{{"a", json::array({1})}, {"b", "x"}, {"c", bytes({9})}});
    ASSERT_EQ(map.size(), 2u);
    EXPECT_EQ(map[0], (std::pair<std::string, ByteBuffer>{"a", {1}}));
    EXPECT_EQ(map[1], (std::pair<std::string, ByteBuffer>{"c", {9}}));
    EXPECT_TRUE(routeExtraByteMap(json::array()).empty());
}

enum class Mode { view, edit, addText };

TEST(RouteExtraReadersTest, EnumMembersByNameOrType) {
    const std::vector<std::pair<Mode, std::string_view>> members = {
        {Mode::view, "view"}, {Mode::edit, "edit"}, {Mode::addText, "addText"}};
    EXPECT_EQ(routeExtraEnum(json("edit"), members), Mode::edit);
    EXPECT_EQ(routeExtraEnum(json("Edit"), members), std::nullopt);
    EXPECT_EQ(routeExtraEnum(json(1), members), std::nullopt);
    EXPECT_EQ(routeExtraEnum(RouteExtra::object(std::make_shared<const Mode>(Mode::addText)), members), Mode::addText);
    EXPECT_EQ(routeExtraEnum(RouteExtra::plain("view"), members), Mode::view);
}

TEST(RouteExtraReadersTest, FocusedFileNeedsAMapWithAPathText) {
    RouteState state;
    state.extra = RouteExtra::plain(json{{"path", "C:/docs/report.pdf"}, {"name", "Report"}, {"mimeType", "application/pdf"}});
    const auto file = focusedFileFrom(state);
    ASSERT_TRUE(file);
    EXPECT_EQ(file->localPath, "C:/docs/report.pdf");
    EXPECT_EQ(file->name, "Report");
    EXPECT_EQ(file->renderMode, ViewerRenderMode::pdf);

    state.extra = RouteExtra::plain(json{{"path", 3}});
    EXPECT_FALSE(focusedFileFrom(state));
    state.extra = RouteExtra::plain(json::array({"C:/x.pdf"}));
    EXPECT_FALSE(focusedFileFrom(state));
    state.extra = RouteExtra{};
    EXPECT_FALSE(focusedFileFrom(state));
}

TEST(RouteExtraReadersTest, RedlineSides) {
    const json extra = {{"originalText", ""}, {"revisedText", "new"}, {"revisedLabel", "Theirs"}, {"otherText", "x"}};
    EXPECT_FALSE(redlineSideFromExtra(extra, "originalText", "originalLabel", "Original"));
    EXPECT_EQ(redlineSideFromExtra(extra, "revisedText", "revisedLabel", "Revised"), (RedlineSource{"Theirs", "new"}));
    EXPECT_EQ(redlineSideFromExtra(extra, "otherText", "otherLabel", "Revised"), (RedlineSource{"Revised", "x"}));
    EXPECT_FALSE(redlineSideFromExtra(json::array(), "originalText", "originalLabel", "Original"));
}

}  // namespace
}  // namespace quorvel::router
