#include "core/providers/async_value.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace quorvel {
namespace {

const std::exception_ptr kFailure = std::make_exception_ptr(std::runtime_error("failed"));

struct Case {
    const char* name;
    AsyncValue<int> value;
    bool loading;
    bool hasError;
    bool hasValue;
    std::string branch;
};

TEST(AsyncValueTest, StatesAndTheWhenBranch) {
    const std::vector<Case> cases = {
        {"loading", AsyncValue<int>::loading(), true, false, false, "loading"},
        {"data", AsyncValue<int>::data(4), false, false, true, "data 4"},
        {"error", AsyncValue<int>::error(kFailure), false, true, false, "error"},
        // A reload or a failure after data keeps the value, but `when` reports the new state.
        {"reloading", AsyncValue<int>::loading().withPreviousValue(AsyncValue<int>::data(4)), true, false, true,
         "loading"},
        {"failed reload", AsyncValue<int>::error(kFailure).withPreviousValue(AsyncValue<int>::data(4)), false, true,
         true, "error"},
        // Data never takes an older value.
        {"data after data", AsyncValue<int>::data(5).withPreviousValue(AsyncValue<int>::data(4)), false, false, true,
         "data 5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.value.isLoading(), c.loading);
        EXPECT_EQ(c.value.hasError(), c.hasError);
        EXPECT_EQ(c.value.hasValue(), c.hasValue);
        EXPECT_EQ(c.value.valueOrNull() != nullptr, c.hasValue);
        EXPECT_EQ(c.value.when([](const int& v) { return "data " + std::to_string(v); },
                               [](std::exception_ptr) { return std::string("error"); },
                               [] { return std::string("loading"); }),
                  c.branch);
    }
}

TEST(AsyncValueTest, RequireValue) {
    EXPECT_EQ(AsyncValue<int>::data(1).requireValue(), 1);
    EXPECT_EQ(AsyncValue<int>::loading().withPreviousValue(AsyncValue<int>::data(2)).requireValue(), 2);
    EXPECT_THROW(AsyncValue<int>::error(kFailure).requireValue(), std::runtime_error);
    EXPECT_THROW(AsyncValue<int>::loading().requireValue(), std::logic_error);
    EXPECT_THROW(AsyncValue<int>::error(nullptr), std::invalid_argument);
}

TEST(AsyncValueTest, Equality) {
    EXPECT_EQ(AsyncValue<int>::data(1), AsyncValue<int>::data(1));
    EXPECT_NE(AsyncValue<int>::data(1), AsyncValue<int>::data(2));
    EXPECT_EQ(AsyncValue<int>::loading(), AsyncValue<int>::loading());
    EXPECT_NE(AsyncValue<int>::loading(), AsyncValue<int>::loading().withPreviousValue(AsyncValue<int>::data(1)));
    EXPECT_EQ(AsyncValue<int>::error(kFailure), AsyncValue<int>::error(kFailure));
    EXPECT_NE(AsyncValue<int>::error(kFailure),
              AsyncValue<int>::error(std::make_exception_ptr(std::runtime_error("failed"))));
}

}  // namespace
}  // namespace quorvel
