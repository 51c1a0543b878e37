#include "cos/cos_object.h"

#include <cmath>
#include <limits>
#include <string>
#include <unordered_set>
#include <vector>

#include <gtest/gtest.h>

namespace quorvel::pdf {
namespace {

TEST(CosObjectTest, IntValueRoundsHalvesAwayAndClamps) {
    struct Row {
        double value;
        std::int64_t expected;
    };
    constexpr std::int64_t k53 = 9007199254740992;
    const std::vector<Row> rows = {
        {2.5, 3},   {-2.5, -3},  {2.4, 2},       {-0.4, 0},         {0, 0},
        {1e300, k53}, {-1e300, -k53}, {9007199254740992.0, k53}, {9007199254740991.0, 9007199254740991},
        {std::numeric_limits<double>::quiet_NaN(), 0}, {std::numeric_limits<double>::infinity(), k53},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(CosNumber::ofReal(row.value).intValue(), row.expected) << row.value;
    }
}

TEST(CosObjectTest, TextForms) {
    CosDict page{{"Type", CosObject::name("Page")}, {"Rotate", CosObject::integer(90)}};
    CosDict lengthOnly{{"Length", CosObject::integer(3)}};
    const std::string forty(40, 'a');
    struct Row {
        const char* name;
        CosObject object;
        std::string expected;
    };
    const std::vector<Row> rows = {
        {"null", CosObject::null(), "null"},
        {"true", CosObject::boolean(true), "true"},
        {"name", CosObject::name("Type"), "/Type"},
        {"integer", CosObject::integer(3), "3"},
        {"real whole", CosObject::real(3), "3.0"},
        {"real quarter", CosObject::real(0.25), "0.25"},
        {"real half", CosObject::real(0.5), "0.5"},
        {"real negative", CosObject::real(-12.75), "-12.75"},
        {"real big plain", CosObject::real(123456789012345680000.0), "123456789012345680000.0"},
        {"real 1e21", CosObject::real(1e21), "1e+21"},
        {"real 1e-7", CosObject::real(1e-7), "1e-7"},
        {"real 1e-6", CosObject::real(1e-6), "0.000001"},
        {"real 1.5e-7", CosObject::real(1.5e-7), "1.5e-7"},
        {"real NaN", CosObject::real(std::nan("")), "NaN"},
        {"real -inf", CosObject::real(-std::numeric_limits<double>::infinity()), "-Infinity"},
        {"integer huge", CosNumber{1e300, true}, "9007199254740992"},
        {"ref", CosObject::ref(12, 0), "12 0 R"},
        {"string 40", CosObject::string(forty), "(" + forty + ")"},
        {"string 41", CosObject::string(forty + "b"), "(" + forty + "\u2026)"},
        {"string latin1", CosObject::string("\xE9"), "(\u00E9)"},
        {"array", CosArray{CosObject::integer(1), CosObject::name("A"), CosArray{}}, "[1 /A []]"},
        {"dict", page, "<</Type /Page /Rotate 90>>"},
        {"nested", CosDict{{"K", CosArray{CosObject::boolean(false)}}}, "<</K [false]>>"},
        {"stream", CosStream(lengthOnly, Bytes{1, 2, 3}), "stream<</Length 3>>(3 bytes)"},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(row.object.toString(), row.expected) << row.name;
    }
}

TEST(CosObjectTest, NamesAndReferencesCompareByValue) {
    EXPECT_EQ(CosObject::ref(12, 0), CosObject::ref(12, 0));
    EXPECT_NE(CosObject::ref(12, 0), CosObject::ref(12, 1));
    EXPECT_NE(CosObject::ref(12, 0), CosObject::integer(12));
    EXPECT_EQ(CosObject::name("A"), CosObject::name("A"));
    EXPECT_NE(CosObject::name("A"), CosObject::string("A"));
    std::unordered_set<CosRef> refs{{12, 0}, {12, 0}, {12, 1}};
    EXPECT_EQ(refs.size(), 2U);
    std::unordered_set<CosName> names{{"A"}, {"A"}};
    EXPECT_EQ(names.size(), 1U);
}

TEST(CosObjectTest, DictKeepsInsertionOrderAndReplacesInPlace) {
    CosDict dict;
    dict.set("B", CosObject::integer(1));
    dict.set("A", CosObject::name("X"));
    dict.set("B", CosObject::integer(2));
    ASSERT_EQ(dict.size(), 2U);
    EXPECT_EQ(dict.entries()[0].first, "B");
    EXPECT_EQ(*dict.get("B"), CosObject::integer(2));
    EXPECT_EQ(dict.name("A"), "X");
    EXPECT_EQ(dict.name("B"), std::nullopt);
    EXPECT_EQ(dict.get("C"), nullptr);
    EXPECT_TRUE(dict.remove("B"));
    EXPECT_FALSE(dict.remove("B"));
    EXPECT_EQ(toString(dict), "<</A /X>>");
}

// Past a few entries lookups go through an index; it must follow removals and replacements.
TEST(CosObjectTest, LargeDictLookupsFollowChanges) {
    CosDict dict;
    for (int i = 0; i < 40; ++i) {
        dict.set("K" + std::to_string(i), CosObject::integer(i));
    }
    EXPECT_TRUE(dict.remove("K3"));
    dict.set("K10", CosObject::integer(100));
    dict.set("K3", CosObject::integer(300));
    ASSERT_EQ(dict.size(), 40U);
    for (int i = 0; i < 40; ++i) {
        const auto key = "K" + std::to_string(i);
        const CosObject* value = dict.get(key);
        ASSERT_NE(value, nullptr) << key;
        const std::int64_t expected = i == 3 ? 300 : i == 10 ? 100 : i;
        EXPECT_EQ(value->asNumber().intValue(), expected) << key;
    }
    EXPECT_EQ(dict.entries().back().first, "K3");
}

TEST(CosObjectTest, CopiesDoNotSeeLaterChanges) {
    CosDict original{{"A", CosObject::integer(1)}};
    CosObject holder = original;
    CosDict copy = original;
    copy.set("A", CosObject::integer(2));
    copy.set("B", CosObject::null());
    EXPECT_EQ(*original.get("A"), CosObject::integer(1));
    EXPECT_EQ(original.size(), 1U);
    EXPECT_EQ(holder.asDict(), original);
    EXPECT_NE(copy, original);

    CosArray items{CosObject::integer(1)};
    CosArray itemsCopy = items;
    itemsCopy.push(CosObject::integer(2));
    itemsCopy.set(0, CosObject::integer(5));
    EXPECT_EQ(items.size(), 1U);
    EXPECT_EQ(items[0], CosObject::integer(1));
    EXPECT_THROW(itemsCopy.set(9, CosObject::null()), std::out_of_range);

    CosStream stream(CosDict{}, Bytes{1, 2});
    CosStream streamCopy = stream;
    EXPECT_EQ(stream.sharedData(), streamCopy.sharedData());
    streamCopy.setData(Bytes{3});
    EXPECT_EQ(stream.data(), (Bytes{1, 2}));
}

TEST(CosObjectTest, EqualityIsStructural) {
    EXPECT_EQ(CosObject(CosArray{CosObject::integer(1)}), CosObject(CosArray{CosObject::integer(1)}));
    EXPECT_NE(CosObject::integer(1), CosObject::real(1));
    EXPECT_NE(CosObject::string("a"), CosObject::string("a", true));
    EXPECT_NE(CosObject(CosDict{{"A", CosObject::null()}, {"B", CosObject::null()}}),
              CosObject(CosDict{{"B", CosObject::null()}, {"A", CosObject::null()}}));
    EXPECT_NE(CosObject(CosStream(CosDict{}, Bytes{1})), CosObject(CosStream(CosDict{}, Bytes{2})));
}

}  // namespace
}  // namespace quorvel::pdf
