#include "core/async/result.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace quorvel {
namespace {

Result<int> parsePositive(const std::string& text) {
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) {
        return Err(Failure{"parse", "not a number: " + text});
    }
    return Ok(std::stoi(text));
}

TEST(ResultTest, HoldsEitherSide) {
    const Result<int> good = parsePositive("42");
    ASSERT_TRUE(good.ok());
    EXPECT_EQ(good.value(), 42);
    EXPECT_THROW((void)good.failure(), BadResultAccess);

    const Result<int> bad = parsePositive("x");
    ASSERT_FALSE(bad.ok());
    EXPECT_EQ(bad.failure(), (Failure{"parse", "not a number: x"}));
    EXPECT_THROW((void)bad.value(), BadResultAccess);
    EXPECT_EQ(bad.valueOr(-1), -1);
    EXPECT_EQ(good.valueOr(-1), 42);
}

TEST(ResultTest, SameTypeOnBothSidesStaysDistinct) {
    const Result<std::string, std::string> value = Ok(std::string("v"));
    const Result<std::string, std::string> error = Err(std::string("v"));
    EXPECT_TRUE(value.ok());
    EXPECT_FALSE(error.ok());
    EXPECT_NE(value, error);
}

TEST(ResultTest, EqualityComparesSideAndContent) {
    EXPECT_EQ(parsePositive("7"), parsePositive("7"));
    EXPECT_NE(parsePositive("7"), parsePositive("8"));
    EXPECT_NE(parsePositive("7"), parsePositive("q"));
    EXPECT_EQ(parsePositive("q"), parsePositive("q"));

    const Result<void> okVoid = Ok();
    const Result<void> failedVoid = Err(Failure{"c", "m"});
    EXPECT_EQ(okVoid, Result<void>());
    EXPECT_NE(okVoid, failedVoid);
    EXPECT_EQ(failedVoid, (Result<void>(Err(Failure{"c", "m"}))));
}

TEST(ResultTest, MapTransformsValuesAndPassesFailuresThrough) {
    const auto doubled = parsePositive("21").map([](int v) { return v * 2; });
    EXPECT_EQ(doubled.value(), 42);

    bool called = false;
    const auto skipped = parsePositive("no").map([&](int v) {
        called = true;
        return std::to_string(v);
    });
    static_assert(std::is_same_v<decltype(skipped), const Result<std::string>>);
    EXPECT_FALSE(called);
    EXPECT_EQ(skipped.failure().code, "parse");

    int seen = 0;
    const Result<void> asVoid = parsePositive("5").map([&](int v) { seen = v; });
    EXPECT_TRUE(asVoid.ok());
    EXPECT_EQ(seen, 5);
}

TEST(ResultTest, AndThenChainsFallibleSteps) {
    auto half = [](int v) -> Result<int> {
        if (v % 2 != 0) {
            return Err(Failure{"odd", std::to_string(v)});
        }
        return Ok(v / 2);
    };
    EXPECT_EQ(parsePositive("8").andThen(half).andThen(half).value(), 2);
    EXPECT_EQ(parsePositive("6").andThen(half).andThen(half).failure(), (Failure{"odd", "3"}));
    EXPECT_EQ(parsePositive("-").andThen(half).failure().code, "parse");

    const Result<void> step = Ok();
    EXPECT_EQ(step.andThen([] { return Result<int>(Ok(1)); }).value(), 1);
}

TEST(ResultTest, MapFailureRewritesOnlyFailures) {
    const auto relabel = [](const Failure& f) { return f.code + ":" + f.message; };
    EXPECT_EQ(parsePositive("x").mapFailure(relabel).failure(), "parse:not a number: x");
    EXPECT_EQ(parsePositive("3").mapFailure(relabel).value(), 3);
}

TEST(ResultTest, MoveOnlyValuesMoveOut) {
    Result<std::unique_ptr<int>> boxed = Ok(std::make_unique<int>(9));
    const std::unique_ptr<int> taken = std::move(boxed).value();
    ASSERT_NE(taken, nullptr);
    EXPECT_EQ(*taken, 9);

    Result<std::unique_ptr<int>> again = Ok(std::make_unique<int>(4));
    const auto mapped = std::move(again).map([](std::unique_ptr<int> p) { return *p + 1; });
    EXPECT_EQ(mapped.value(), 5);
}

}  // namespace
}  // namespace quorvel
