#include "shared/feedback/snack_bar_host.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "core/async/manual_scheduler.h"
#include "shared/feedback/feedback_glyphs.h"
#include "shared/feedback/snack_bar_presets.h"
#include "shared/styles/app_theme.h"

namespace quorvel::feedback {
namespace {

using namespace std::chrono_literals;

class SnackBarHostTest : public ::testing::Test {
protected:
    SnackBarHostTest() {
        host.setClosedListener([this](SnackBarId id, SnackBarClosedReason reason) { closed.emplace_back(id, reason); });
    }

    SnackBarContent text(std::string message) {
        SnackBarContent content;
        content.message = std::move(message);
        return content;
    }

    ManualScheduler scheduler;
    std::optional<double> width = 1200.0;
    SnackBarHost host{scheduler, [this] { return width; }};
    std::vector<std::pair<SnackBarId, SnackBarClosedReason>> closed;
};

TEST_F(SnackBarHostTest, PlainSnackBarTimesOutAfterItsDurationAndCancelsTheFailSafe) {
    const SnackBarId id = host.show(text("Saved"));
    ASSERT_NE(host.current(), nullptr);
    EXPECT_FALSE(host.current()->persists);

    scheduler.advance(3999ms);
    EXPECT_NE(host.current(), nullptr);
    scheduler.advance(1ms);
    EXPECT_EQ(host.current(), nullptr);
    ASSERT_EQ(closed.size(), 1u);
    EXPECT_EQ(closed[0], std::make_pair(id, SnackBarClosedReason::timedOut));
    EXPECT_EQ(scheduler.pendingCount(), 0u);
}

TEST_F(SnackBarHostTest, SnackBarWithActionPersistsUntilTheFailSafeTwoSecondsLater) {
    SnackBarOptions options;
    options.action = SnackBarAction{"Undo", {}};
    host.show(text("Deleted"), std::move(options));
    ASSERT_TRUE(host.current()->persists);

    scheduler.advance(5900ms);
    EXPECT_NE(host.current(), nullptr);
    scheduler.advance(100ms);
    EXPECT_EQ(host.current(), nullptr);
    ASSERT_EQ(closed.size(), 1u);
    EXPECT_EQ(closed[0].second, SnackBarClosedReason::failSafe);
}

TEST_F(SnackBarHostTest, PressingTheActionRunsItClosesAndCancelsTimers) {
    int pressed = 0;
    SnackBarOptions options;
    options.action = SnackBarAction{"Undo", [&] { ++pressed; }};
    host.show(text("Deleted"), std::move(options));

    host.pressAction();
    EXPECT_EQ(pressed, 1);
    EXPECT_EQ(host.current(), nullptr);
    EXPECT_EQ(scheduler.pendingCount(), 0u);
    host.pressAction();
    EXPECT_EQ(pressed, 1);
}

TEST_F(SnackBarHostTest, SecondSnackBarReplacesTheFirstAndCancelsItsFailSafe) {
    std::vector<std::optional<SnackBarId>> shown;
    host.setListener([&](const ShownSnackBar* bar) { shown.push_back(bar ? std::optional(bar->id) : std::nullopt); });
    SnackBarOptions withAction;
    withAction.action = SnackBarAction{"Retry", {}};
    const SnackBarId first = host.show(text("First"), std::move(withAction));
    scheduler.advance(1s);
    const SnackBarId second = host.show(text("Second"));

    ASSERT_EQ(host.current()->id, second);
    ASSERT_EQ(closed.size(), 1u);
    EXPECT_EQ(closed[0], std::make_pair(first, SnackBarClosedReason::replaced));
    // No empty slot between the two.
    EXPECT_EQ(shown, (std::vector<std::optional<SnackBarId>>{first, second}));

    // The first one's fail-safe (at 6 s) must not close the second, nor fire at all.
    scheduler.advance(3999ms);
    EXPECT_EQ(host.current()->id, second);
    scheduler.advance(1ms);
    EXPECT_EQ(host.current(), nullptr);
    EXPECT_EQ(closed.size(), 2u);
    EXPECT_EQ(scheduler.pendingCount(), 0u);
}

TEST_F(SnackBarHostTest, DetachedHostIgnoresItsFailSafe) {
    SnackBarOptions options;
    options.action = SnackBarAction{"Undo", {}};
    host.show(text("Deleted"), std::move(options));
    host.setInTree(false);
    scheduler.advance(10s);
    EXPECT_NE(host.current(), nullptr);
    EXPECT_TRUE(closed.empty());
}

TEST_F(SnackBarHostTest, DestroyingTheHostCancelsItsTimers) {
    auto owned = std::make_unique<SnackBarHost>(scheduler, [] { return std::optional<double>(); });
    owned->show(text("Bye"));
    owned.reset();
    EXPECT_EQ(scheduler.pendingCount(), 0u);
}

TEST_F(SnackBarHostTest, WidthFollowsTheDesktopBreakpoint) {
    struct Row {
        const char* name;
        std::optional<double> window;
        std::optional<double> expected;
    };
    const Row rows[] = {
        {"unknown", std::nullopt, std::nullopt},
        {"narrow", 899.0, std::nullopt},
        {"desktop edge", 900.0, 560.0},
        {"wide", 1600.0, 560.0},
    };
    for (const Row& row : rows) {
        width = row.window;
        host.show(text(row.name));
        EXPECT_EQ(host.current()->width, row.expected) << row.name;
    }
}

TEST_F(SnackBarHostTest, DefaultBackgroundWhenNoneGiven) {
    host.show(text("x"));
    EXPECT_EQ(host.current()->background, kDefaultSnackBarColor);
}

TEST(SnackBarPresetsTest, PresetsCarryGlyphColoursAndDurations) {
    const ColorScheme scheme = AppTheme::lightColorScheme();
    struct Row {
        const char* name;
        SnackBarRequest request;
        char32_t glyph;
        Argb foreground;
        Argb background;
        Scheduler::Duration duration;
    };
    const Row rows[] = {
        {"error", errorSnackBar("Oops", scheme), kLucideAlert, scheme.onError, scheme.error, 4s},
        {"error custom", errorSnackBar("Oops", scheme, 7s), kLucideAlert, scheme.onError, scheme.error, 7s},
        {"success", successSnackBar("Done"), kLucideCheck, kWhite, 0xFF15803D, 3s},
        {"info", infoSnackBar("FYI", scheme), kLucideInfo, scheme.onPrimary, scheme.primary, 3s},
    };
    for (const Row& row : rows) {
        const auto& r = row.request;
        EXPECT_EQ(r.content.glyph, row.glyph) << row.name;
        EXPECT_EQ(r.content.glyphSize, 20) << row.name;
        EXPECT_EQ(r.content.glyphGap, 12) << row.name;
        EXPECT_TRUE(r.content.translateMessage) << row.name;
        EXPECT_EQ(r.content.foreground, row.foreground) << row.name;
        EXPECT_EQ(r.options.backgroundColor, row.background) << row.name;
        EXPECT_EQ(r.options.duration, row.duration) << row.name;
        EXPECT_FALSE(r.options.action.has_value()) << row.name;
    }
}

TEST(FeedbackGlyphsTest, MapsLucideToMaterial) {
    EXPECT_EQ(materialNameFor(kLucideAlert), "error_outline");
    EXPECT_EQ(materialNameFor(kLucideCheck), "check");
    EXPECT_EQ(materialNameFor(kLucideInfo), "info");
    EXPECT_EQ(materialNameFor(0x41), "");
}

}  // namespace
}  // namespace quorvel::feedback
