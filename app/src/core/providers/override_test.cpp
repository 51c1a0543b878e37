#include "core/providers/override.h"

#include "core/providers/family.h"
#include "core/providers/provider.h"
#include "core/providers/provider_container.h"
#include "core/providers/state_provider.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>

namespace quorvel {
namespace {

using ::testing::HasSubstr;

TEST(OverrideTest, RootContainerUsesOverrideWithValue) {
    const Provider<std::string> endpoint(
        "endpoint", [](Ref&) -> std::string { throw std::logic_error("must be overridden at start-up"); });
    ProviderContainer container({endpoint.overrideWithValue("http://localhost")});

    EXPECT_EQ(container.read(endpoint), "http://localhost");
}

TEST(OverrideTest, OverrideWithBuildFunctionMayWatchOtherProviders) {
    const Provider<int> base("base", [](Ref&) { return 2; });
    const Provider<int> scaled("scaled", [&](Ref& ref) { return ref.watch(base) * 10; });
    ProviderContainer container({scaled.overrideWith([&](Ref& ref) { return ref.watch(base) * 100; })});

    EXPECT_EQ(container.read(scaled), 200);
}

TEST(OverrideTest, OverridingTwiceInOneContainerIsRejected) {
    const Provider<int> value("value", [](Ref&) { return 0; });

    EXPECT_THROW(ProviderContainer({value.overrideWithValue(1), value.overrideWithValue(2)}), std::logic_error);
}

class ScopedOverrideTest : public ::testing::Test {
protected:
    int serviceBuilds = 0;
    const Provider<int> service{"service", [this](Ref&) {
                                    ++serviceBuilds;
                                    return 7;
                                }};
    const Provider<std::string> theme{"theme", [](Ref&) { return std::string("light"); }};
};

TEST_F(ScopedOverrideTest, ChildShadowsTheParentOnlyForWhatItOverrides) {
    ProviderContainer root;
    ProviderContainer child(root, {theme.overrideWithValue("dark")});

    EXPECT_EQ(child.read(theme), "dark");
    EXPECT_EQ(root.read(theme), "light");
    // Not overridden: one shared state, built once.
    EXPECT_EQ(child.read(service), 7);
    EXPECT_EQ(root.read(service), 7);
    EXPECT_EQ(serviceBuilds, 1);
}

TEST_F(ScopedOverrideTest, ChildWithBuildFunctionOverride) {
    ProviderContainer root;
    ProviderContainer child(root, {theme.overrideWith([](Ref&) { return std::string("contrast"); })});

    EXPECT_EQ(child.read(theme), "contrast");
    EXPECT_EQ(root.read(theme), "light");
}

TEST_F(ScopedOverrideTest, DependentThatDeclaresTheOverriddenProviderIsEvaluatedInTheChild) {
    const Provider<std::string> title(
        "title", [&](Ref& ref) { return "theme: " + ref.watch(theme); }, dependsOn({theme}));
    // Declares only `title`, but reaches `theme` through it.
    const Provider<std::string> header(
        "header", [&](Ref& ref) { return "[" + ref.watch(title) + "]"; }, dependsOn({title}));
    ProviderContainer root;
    ProviderContainer child(root, {theme.overrideWithValue("dark")});

    EXPECT_EQ(root.read(header), "[theme: light]");
    EXPECT_EQ(child.read(header), "[theme: dark]");
    EXPECT_EQ(child.read(title), "theme: dark");
}

TEST_F(ScopedOverrideTest, UndeclaredDependentReadThroughAnOverridingChildThrows) {
    const Provider<std::string> title("title", [&](Ref& ref) { return "theme: " + ref.watch(theme); });
    ProviderContainer root;
    ProviderContainer child(root, {theme.overrideWithValue("dark")});

    try {
        child.read(title);
        FAIL() << "expected std::logic_error";
    } catch (const std::logic_error& error) {
        EXPECT_THAT(error.what(), HasSubstr("'title' depends on 'theme'"));
    }
    EXPECT_EQ(root.read(title), "theme: light");
}

TEST_F(ScopedOverrideTest, UsingAnUndeclaredProviderIsRejected) {
    const Provider<int> sneaky(
        "sneaky", [&](Ref& ref) { return ref.watch(service); }, dependsOn({theme}));
    ProviderContainer container;

    try {
        container.read(sneaky);
        FAIL() << "expected std::logic_error";
    } catch (const std::logic_error& error) {
        EXPECT_THAT(error.what(), HasSubstr("'sneaky' used 'service'"));
    }
}

TEST_F(ScopedOverrideTest, ChildListenerHearsChangesOfTheParentsState) {
    const StateProvider<int> count("count", [](Ref&) { return 0; });
    ProviderContainer root;
    ProviderContainer child(root, {theme.overrideWithValue("dark")});
    std::optional<int> heard;
    auto subscription = child.listen(count, [&](const std::optional<int>&, const int& next) { heard = next; });

    root.read(count.notifier())->setState(4);

    EXPECT_EQ(heard, 4);
}

TEST_F(ScopedOverrideTest, ScopedDependentFollowsChangesOfTheParentsProviders) {
    const StateProvider<int> count("count", [](Ref&) { return 1; });
    const Provider<std::string> summary(
        "summary", [&](Ref& ref) { return ref.watch(theme) + std::to_string(ref.watch(count)); },
        dependsOn({theme, count}));
    ProviderContainer root;
    ProviderContainer child(root, {theme.overrideWithValue("dark")});
    std::optional<std::string> heard;
    auto subscription =
        child.listen(summary, [&](const std::optional<std::string>&, const std::string& next) { heard = next; });

    root.read(count.notifier())->setState(2);

    EXPECT_EQ(heard, "dark2");
}

TEST_F(ScopedOverrideTest, DisposingTheParentDisposesTheChildFirst) {
    std::string order;
    const Provider<int> parentOwned("parentOwned", [&](Ref& ref) {
        ref.onDispose([&] { order += "parent "; });
        return 1;
    });
    const Provider<int> childOwned("childOwned", [&](Ref& ref) {
        ref.onDispose([&] { order += "child "; });
        return 2;
    });
    ProviderContainer root;
    ProviderContainer child(root, {childOwned.overrideWith([&](Ref& ref) {
                                ref.onDispose([&] { order += "child "; });
                                return 3;
                            })});
    child.read(childOwned);
    root.read(parentOwned);

    root.dispose();

    EXPECT_EQ(order, "child parent ");
    EXPECT_TRUE(child.isDisposed());
    EXPECT_THROW(child.read(parentOwned), std::logic_error);
}

TEST_F(ScopedOverrideTest, DisposingTheChildLeavesTheParentAlone) {
    ProviderContainer root;
    {
        ProviderContainer child(root, {theme.overrideWithValue("dark")});
        EXPECT_EQ(child.read(service), 7);
    }
    EXPECT_EQ(root.read(service), 7);
    EXPECT_EQ(serviceBuilds, 1);
}

TEST(FamilyOverrideTest, MemberOverrideBeatsWholeFamilyOverride) {
    const ProviderFamily<std::string, int> label("label",
                                                 [](Ref&, const int& id) { return "real " + std::to_string(id); });
    ProviderContainer container({
        label.overrideWith([](Ref&, const int& id) { return "fake " + std::to_string(id); }),
        label(2).overrideWithValue("custom"),
    });

    EXPECT_EQ(container.read(label(1)), "fake 1");
    EXPECT_EQ(container.read(label(2)), "custom");
}

TEST(FamilyOverrideTest, MemberOverrideInAChildLeavesOtherMembersShared) {
    int builds = 0;
    const ProviderFamily<int, int> square("square", [&](Ref&, const int& n) {
        ++builds;
        return n * n;
    });
    ProviderContainer root;
    ProviderContainer child(root, {square(3).overrideWithValue(-1)});

    EXPECT_EQ(child.read(square(3)), -1);
    EXPECT_EQ(root.read(square(3)), 9);
    EXPECT_EQ(child.read(square(4)), 16);
    EXPECT_EQ(root.read(square(4)), 16);
    EXPECT_EQ(builds, 2);
}

TEST(FamilyOverrideTest, DependentDeclaringTheFamilySeesAMemberOverride) {
    const ProviderFamily<int, int> square("square", [](Ref&, const int& n) { return n * n; });
    const Provider<int> sum(
        "sum", [&](Ref& ref) { return ref.watch(square(2)) + ref.watch(square(3)); }, dependsOn({square}));
    ProviderContainer root;
    ProviderContainer child(root, {square(3).overrideWithValue(0)});

    EXPECT_EQ(root.read(sum), 13);
    EXPECT_EQ(child.read(sum), 4);
}

TEST(StateProviderOverrideTest, OverrideGivesAnotherInitialValue) {
    const StateProvider<int> volume("volume", [](Ref&) { return 5; });
    ProviderContainer root;
    ProviderContainer child(root, {volume.overrideWithValue(11)});

    child.read(volume.notifier())->setState(12);

    EXPECT_EQ(child.read(volume), 12);
    EXPECT_EQ(root.read(volume), 5);
}

}  // namespace
}  // namespace quorvel
