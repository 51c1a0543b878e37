#include "core/providers/family.h"

#include "core/async/manual_scheduler.h"
#include "core/providers/provider.h"
#include "core/providers/provider_container.h"
#include "core/providers/state_provider.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <tuple>

namespace quorvel {
namespace {

void ignore(const std::optional<std::string>&, const std::string&) {}

TEST(FamilyTest, EachArgumentHasItsOwnStateAndTheSameArgumentSharesIt) {
    std::map<int, int> builds;
    const ProviderFamily<std::string, int> label("label", [&](Ref&, const int& id) {
        ++builds[id];
        return "item " + std::to_string(id);
    });
    ProviderContainer container;

    EXPECT_EQ(container.read(label(1)), "item 1");
    EXPECT_EQ(container.read(label(2)), "item 2");
    EXPECT_EQ(container.read(label(1)), "item 1");

    EXPECT_EQ(builds[1], 1);
    EXPECT_EQ(builds[2], 1);
    EXPECT_EQ(label(7).name(), "label(7)");
}

TEST(FamilyTest, TwoFamiliesWithEqualArgumentsAreDifferentProviders) {
    const ProviderFamily<int, int> twice("twice", [](Ref&, const int& n) { return 2 * n; });
    const ProviderFamily<int, int> thrice("thrice", [](Ref&, const int& n) { return 3 * n; });
    ProviderContainer container;

    EXPECT_EQ(container.read(twice(5)), 10);
    EXPECT_EQ(container.read(thrice(5)), 15);
}

// Ordered but not hashable or equality-comparable: still a usable argument.
struct Range {
    int from;
    int to;
    friend bool operator<(const Range& a, const Range& b) { return std::tie(a.from, a.to) < std::tie(b.from, b.to); }
};

TEST(FamilyTest, ArgumentWithOnlyOperatorLessWorks) {
    int builds = 0;
    const ProviderFamily<int, Range> width("width", [&](Ref&, const Range& range) {
        ++builds;
        return range.to - range.from;
    });
    ProviderContainer container;

    EXPECT_EQ(container.read(width(Range{1, 4})), 3);
    EXPECT_EQ(container.read(width(Range{1, 4})), 3);
    EXPECT_EQ(container.read(width(Range{2, 4})), 2);
    EXPECT_EQ(builds, 2);
    EXPECT_EQ(width(Range{1, 4}).name(), "width(...)");
}

TEST(FamilyTest, MembersAreDisposedSeparately) {
    ManualScheduler scheduler;
    std::map<std::string, int> disposals;
    const ProviderFamily<std::string, std::string> greeting(
        "greeting",
        [&](Ref& ref, const std::string& who) {
            ref.onDispose([&disposals, who] { ++disposals[who]; });
            return "hello " + who;
        },
        autoDispose());
    ProviderContainer container(scheduler);
    auto ann = container.listen(greeting("ann"), ignore);
    auto bob = container.listen(greeting("bob"), ignore);

    ann.cancel();
    scheduler.runUntilIdle();

    EXPECT_EQ(disposals["ann"], 1);
    EXPECT_EQ(disposals["bob"], 0);
    EXPECT_FALSE(container.exists(greeting("ann")));
    EXPECT_TRUE(container.exists(greeting("bob")));
}

TEST(FamilyTest, InvalidatingTheFamilyRebuildsEveryMember) {
    std::map<int, int> builds;
    const ProviderFamily<int, int> counted("counted", [&](Ref&, const int& id) { return ++builds[id]; });
    ProviderContainer container;
    container.read(counted(1));
    container.read(counted(2));

    container.invalidate(counted);

    EXPECT_EQ(container.read(counted(1)), 2);
    EXPECT_EQ(container.read(counted(2)), 2);
}

TEST(FamilyTest, StateProviderFamilyMembersHoldSeparateStates) {
    const StateProviderFamily<int, std::string> score("score", [](Ref&, const std::string&) { return 0; });
    ProviderContainer container;

    container.read(score("ann").notifier())->setState(3);

    EXPECT_EQ(container.read(score("ann")), 3);
    EXPECT_EQ(container.read(score("bob")), 0);
}

TEST(FamilyTest, MemberWatchesAnotherProvider) {
    const StateProvider<int> base("base", [](Ref&) { return 10; });
    const ProviderFamily<int, int> offset("offset", [&](Ref& ref, const int& by) { return ref.watch(base) + by; });
    ProviderContainer container;
    EXPECT_EQ(container.read(offset(1)), 11);

    container.read(base.notifier())->setState(20);

    EXPECT_EQ(container.read(offset(1)), 21);
}

}  // namespace
}  // namespace quorvel
