#include "shared/utils/route_extra_encoder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace quorvel {
namespace {

using Json = nlohmann::ordered_json;

struct DocumentObject {
    std::string title;
};

RouteValue document() { return RouteValue::object(std::make_shared<const DocumentObject>(DocumentObject{"Plan"})); }

RouteMap entriesOf(std::size_t count) {
    RouteMap map;
    for (std::size_t i = 0; i < count; ++i) {
        map.push_back({RouteValue("k" + std::to_string(i)), RouteValue(static_cast<std::int64_t>(i))});
    }
    return map;
}

// `levels` containers, each holding the next, the innermost holding "leaf".
RouteValue nestedMaps(int levels) {
    RouteValue value("leaf");
    for (int i = 0; i < levels; ++i) {
        value = RouteValue(RouteMap{{RouteValue("a"), value}});
    }
    return value;
}

RouteValue nestedLists(int levels) {
    RouteValue value("leaf");
    for (int i = 0; i < levels; ++i) {
        value = RouteValue(RouteList{value});
    }
    return value;
}

TEST(RouteExtraEncoderTest, Conversions) {
    struct Case {
        const char* name;
        RouteValue input;
        Json expected;
    };
    const std::vector<Case> cases = {
        {"null", RouteValue(), nullptr},
        {"bool", RouteValue(true), true},
        {"integer", RouteValue(std::int64_t{-42}), -42},
        {"double", RouteValue(2.5), 2.5},
        {"string", RouteValue("path"), "path"},
        {"object", document(), nullptr},
        {"byte array", RouteValue(RouteValue::Bytes{1, 2}), nullptr},
        {"int32 array", RouteValue(RouteValue::Int32Array{1}), nullptr},
        {"float64 array", RouteValue(RouteValue::Float64Array{1.0}), nullptr},
        {"map drops null and object values",
         RouteValue(RouteMap{{RouteValue("name"), RouteValue("x")},
                             {RouteValue("gone"), RouteValue()},
                             {RouteValue("doc"), document()}}),
         Json::parse(R"({"name":"x"})")},
        {"map drops keys that are not strings",
         RouteValue(RouteMap{{RouteValue(1), RouteValue("one")}, {RouteValue("two"), RouteValue(2)}}),
         Json::parse(R"({"two":2})")},
        {"map drops typed arrays", RouteValue(RouteMap{{RouteValue("bytes"), RouteValue(RouteValue::Bytes{1})}}),
         Json::object()},
        {"map keeps insertion order",
         RouteValue(RouteMap{{RouteValue("z"), RouteValue(1)}, {RouteValue("a"), RouteValue(2)}}),
         Json::parse(R"({"z":1,"a":2})")},
        {"list with an object is refused", RouteValue(RouteList{RouteValue("x"), document()}), nullptr},
        {"list keeps null items", RouteValue(RouteList{RouteValue("x"), RouteValue()}), Json::parse(R"(["x",null])")},
        {"list with a typed array is refused", RouteValue(RouteList{RouteValue(RouteValue::Int64Array{})}), nullptr},
        {"empty containers", RouteValue(RouteList{RouteValue(RouteMap{}), RouteValue(RouteList{})}),
         Json::parse(R"([{},[]])")},
        {"map of 256 entries is copied", RouteValue(entriesOf(256)), RouteExtraEncoder::convert(entriesOf(256))},
        {"map of 257 entries is refused", RouteValue(entriesOf(257)), nullptr},
        {"list of 257 items is refused", RouteValue(RouteList(257, RouteValue(1))), nullptr},
        {"six nested maps survive", nestedMaps(6), Json::parse(R"({"a":{"a":{"a":{"a":{"a":{"a":"leaf"}}}}}})")},
        {"the seventh map disappears from its parent", nestedMaps(7),
         Json::parse(R"({"a":{"a":{"a":{"a":{"a":{}}}}}})")},
        {"six nested lists survive", nestedLists(6), Json::parse(R"([[[[[["leaf"]]]]]])")},
        {"the seventh list refuses every parent list", nestedLists(7), nullptr},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RouteExtraEncoder::convert(c.input), c.expected) << c.name;
    }
}

TEST(RouteExtraEncoderTest, ContainerLimitsAreInclusive) {
    const Json map = RouteExtraEncoder::convert(entriesOf(256));
    ASSERT_TRUE(map.is_object());
    EXPECT_EQ(map.size(), 256u);
    EXPECT_EQ(map.begin().key(), "k0");
    EXPECT_EQ(map["k255"], 255);
    const Json list = RouteExtraEncoder::convert(RouteList(256, RouteValue("x")));
    ASSERT_TRUE(list.is_array());
    EXPECT_EQ(list.size(), 256u);
}

TEST(RouteExtraEncoderTest, PlainDataRoundTripsThroughTheStoredForm) {
    const Json stored = Json::parse(R"({"paths":["/a.pdf","/b.pdf"],"autoScan":true,"page":3,"zoom":1.5,
        "meta":{"z":null,"a":[1,{"deep":"x"}]},"none":null})");
    const Json once = RouteExtraEncoder::convert(RouteValue::fromJson(stored));
    // Null map values are dropped on the way in; everything else comes back as it was.
    Json expected = stored;
    expected.erase("none");
    expected["meta"].erase("z");
    EXPECT_EQ(once, expected);
    EXPECT_EQ(RouteExtraEncoder::convert(RouteValue::fromJson(once)), once);
}

TEST(RouteExtraEncoderTest, FromJsonReadsEveryKind) {
    const RouteValue value = RouteValue::fromJson(Json::parse(R"([null,true,-1,18446744073709551615,0.5,"s",{"k":1}])"));
    const auto* list = std::get_if<RouteList>(&value.variant());
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->size(), 7u);
    EXPECT_TRUE((*list)[0].isNull());
    EXPECT_EQ(std::get<bool>((*list)[1].variant()), true);
    EXPECT_EQ(std::get<std::int64_t>((*list)[2].variant()), -1);
    EXPECT_DOUBLE_EQ(std::get<double>((*list)[3].variant()), 18446744073709551615.0);
    EXPECT_DOUBLE_EQ(std::get<double>((*list)[4].variant()), 0.5);
    EXPECT_EQ(std::get<std::string>((*list)[5].variant()), "s");
    const auto& map = std::get<RouteMap>((*list)[6].variant());
    ASSERT_EQ(map.size(), 1u);
    EXPECT_EQ(std::get<std::string>(map[0].key.variant()), "k");
}

}  // namespace
}  // namespace quorvel
