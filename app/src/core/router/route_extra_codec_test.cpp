#include "core/router/route_extra_codec.h"

#include <gtest/gtest.h>

namespace quorvel::router {
namespace {

using nlohmann::json;

// A value nested in `levels` lists around a text.
json nested(int levels) {
    json value = "leaf";
    for (int i = 0; i < levels; ++i) {
        value = json::array({value});
    }
    return value;
}

// A map around `levels` further maps: the innermost (empty) one is at depth `levels`.
json mapNested(int levels) {
    json value = json::object();
    for (int i = 0; i < levels; ++i) {
        value = json{{"k", value}};
    }
    return value;
}

TEST(RouteExtraCodecTest, EncodesStorableValues) {
    const struct {
        const char* name;
        json value;
        std::optional<json> stored;
    } rows[] = {
        {"null", nullptr, json(nullptr)},
        {"boolean", true, json(true)},
        {"number", 2.5, json(2.5)},
        {"text", "x", json("x")},
        {"byte buffer", json::binary({1, 2}), std::nullopt},
        {"map drops a byte buffer", json{{"a", 1}, {"b", json::binary({1})}}, json{{"a", 1}}},
        {"map drops absent values", json{{"a", nullptr}, {"b", "x"}}, json{{"b", "x"}}},
        {"list with a byte buffer", json::array({1, json::binary({1})}), std::nullopt},
        {"list keeps absent elements", json::array({1, nullptr}), json::array({1, nullptr})},
        {"list of 256", json(std::vector<std::string>(256, "t")), json(std::vector<std::string>(256, "t"))},
        {"list of 257", json(std::vector<std::string>(257, "t")), std::nullopt},
        {"five nested lists", nested(5), nested(5)},
        {"six nested lists", nested(6), nested(6)},
        {"seven nested lists", nested(7), std::nullopt},
        {"map at depth six dropped", mapNested(6), mapNested(5)},
        {"map at depth five kept", mapNested(5), mapNested(5)},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(encodeRouteExtraValue(row.value), row.stored);
    }
}

TEST(RouteExtraCodecTest, MapOfTooManyEntriesIsNotStored) {
    json map = json::object();
    for (int i = 0; i < 257; ++i) {
        map["k" + std::to_string(i)] = i;
    }
    EXPECT_FALSE(encodeRouteExtraValue(map));
    map.erase("k0");
    EXPECT_TRUE(encodeRouteExtraValue(map));
    EXPECT_EQ(encodeRouteExtraValue(json{{"m", map}}), json({{"m", map}}));
}

TEST(RouteExtraCodecTest, TypedObjectsAndNoExtraAreNotStored) {
    EXPECT_FALSE(encodeRouteExtra(RouteExtra{}));
    EXPECT_FALSE(encodeRouteExtra(RouteExtra::object(std::make_shared<const int>(1))));
    EXPECT_EQ(encodeRouteExtra(RouteExtra::plain(json{{"a", "b"}})), json({{"a", "b"}}));
}

TEST(RouteExtraCodecTest, StoredTextRoundTrips) {
    const json value = {{"path", "C:/x.pdf"}, {"pages", json::array({1, 2})}, {"edit", true}};
    const auto decoded = decodeRouteExtraText(storeRouteExtraText(*encodeRouteExtraValue(value)));
    ASSERT_TRUE(decoded.ok());
    EXPECT_EQ(decoded.value().plainValue(), value);
    const auto none = decodeRouteExtraText("null");
    ASSERT_TRUE(none.ok());
    EXPECT_TRUE(none.value().isNone());
}

TEST(RouteExtraCodecTest, MalformedOrOversizedTextIsRefused) {
    const struct {
        const char* name;
        std::string text;
        const char* reason;
    } rows[] = {
        {"not json", "{\"a\":", "not JSON"},
        {"trailing garbage", "[1] x", "not JSON"},
        {"invalid utf-8", "\"\xff\"", "not JSON"},
        {"too deep", std::string(7, '[') + std::string(7, ']'), "deeper"},
        {"very deep", std::string(100000, '['), "deeper"},
        {"too large", "\"" + std::string(kRouteExtraMaxStoredBytes, 'a') + "\"", "larger"},
        {"list too long", json(std::vector<int>(257, 1)).dump(), "more than 256"},
        {"empty", "", "not JSON"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const auto decoded = decodeRouteExtraText(row.text);
        ASSERT_FALSE(decoded.ok());
        EXPECT_EQ(decoded.failure().code, "route_extra_invalid");
        EXPECT_NE(decoded.failure().message.find(row.reason), std::string::npos) << decoded.failure().message;
    }
    // Brackets inside texts do not count as nesting.
    EXPECT_TRUE(decodeRouteExtraText("\"" + std::string(20, '[') + "\\\"\"").ok());
    EXPECT_FALSE(decodeRouteExtra(json::binary({1})).ok());
}

}  // namespace
}  // namespace quorvel::router
