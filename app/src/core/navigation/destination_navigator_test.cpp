#include "core/navigation/destination_navigator.h"

#include "core/async/manual_scheduler.h"
#include "core/navigation/destination_table.h"

#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <stdexcept>
#include <string>
#include <vector>

namespace quorvel::navigation {
namespace {

using namespace std::chrono_literals;

const AppDestination& row(std::string_view id) {
    const AppDestination* found = destinationById(id);
    if (found == nullptr) {
        throw std::runtime_error("no row " + std::string(id));
    }
    return *found;
}

// A page stack of paths that records every call.
class FakeRouter final : public NavigatorRouter {
public:
    std::optional<std::string> topPath() const override {
        if (failReads) {
            throw std::runtime_error("router state unavailable");
        }
        if (stack.empty()) {
            return std::nullopt;
        }
        return stack.back();
    }
    void go(const std::string& location, const router::RouteExtra& extra) override {
        calls.push_back("go " + location + (extra.isNone() ? "" : " +extra"));
        if (!frozen) {
            stack = {pathOf(location)};
        }
    }
    void push(const std::string& location, const router::RouteExtra& extra) override {
        calls.push_back("push " + location + (extra.isNone() ? "" : " +extra"));
        if (!frozen) {
            stack.push_back(pathOf(location));
        }
    }
    bool canPop() const override { return stack.size() > 1; }
    void pop() override {
        calls.push_back("pop");
        stack.pop_back();
    }

    static std::string pathOf(const std::string& location) { return location.substr(0, location.find('?')); }

    std::vector<std::string> stack;
    std::vector<std::string> calls;
    bool frozen = false;  // navigation calls leave the stack as it is (a screen that never arrives)
    bool failReads = false;
};

class DestinationNavigatorTest : public ::testing::Test {
protected:
    DestinationNavigatorTest() {
        navigator = std::make_unique<DestinationNavigator>(
            router, scheduler, [this](ReaderPlace place) { selected.push_back(place); },
            [this](ReaderPlace place) { return shownPlace == place; },
            [this] {
                frames.emplace_back(scheduler);
                return frames.back().future();
            });
    }

    // Ends the frame that is being waited for, as the toolkit would after drawing it.
    void endFrame() {
        for (Promise<void>& frame : frames) {
            if (!frame.isCompleted()) {
                frame.setValue();
            }
        }
        scheduler.runUntilIdle();
    }

    ManualScheduler scheduler;
    FakeRouter router;
    std::vector<ReaderPlace> selected;
    std::optional<ReaderPlace> shownPlace;
    std::deque<Promise<void>> frames;
    std::unique_ptr<DestinationNavigator> navigator;
};

TEST_F(DestinationNavigatorTest, AlreadyOnTopChangesNothing) {
    router.stack = {"/viewer", "/quotes"};
    Future<NavigationOutcome> outcome = navigator->open(row("quotes"));
    ASSERT_TRUE(outcome.isReady());
    EXPECT_EQ(outcome.value(), (NavigationOutcome{true, "/quotes"}));
    EXPECT_TRUE(router.calls.empty());
}

TEST_F(DestinationNavigatorTest, ModeDecidesGoOrPush) {
    router.stack = {"/viewer", "/settings"};
    Future<NavigationOutcome> go = navigator->open(row("login"));
    EXPECT_EQ(router.stack, (std::vector<std::string>{"/login"}));
    EXPECT_TRUE(go.value().reached);

    Future<NavigationOutcome> push = navigator->open(row("quotes"));
    EXPECT_EQ(router.stack, (std::vector<std::string>{"/login", "/quotes"}));
    EXPECT_EQ(push.value(), (NavigationOutcome{true, "/quotes"}));
    EXPECT_EQ(router.calls, (std::vector<std::string>{"go /login", "push /quotes"}));
}

TEST_F(DestinationNavigatorTest, LocationParamAndExtra) {
    router.stack = {"/viewer"};
    (void)navigator->open(row("quoteDetail"), {.param = "q 1"});
    (void)navigator->open(row("quotes"), {.location = "/quotes?tab=open"});
    // On top already, but an extra is handed over: it goes through the router again.
    (void)navigator->open(row("quotes"), {.extra = router::RouteExtra::plain(42)});
    EXPECT_EQ(router.calls,
              (std::vector<std::string>{"push /quotes/q%201", "push /quotes?tab=open", "push /quotes +extra"}));
}

TEST_F(DestinationNavigatorTest, PanelOnTopIsPopped) {
    router.stack = {"/viewer", "/settings", "/settings/usage"};
    Future<NavigationOutcome> outcome =
        navigator->open(row("settings"), {.panelPath = "/settings/usage", .below = "/settings"});
    EXPECT_EQ(router.calls, (std::vector<std::string>{"pop"}));
    EXPECT_EQ(outcome.value(), (NavigationOutcome{true, "/settings"}));

    router.stack = {"/viewer", "/settings", "/settings/usage"};
    router.calls.clear();
    (void)navigator->open(row("settings"),
                          {.extra = router::RouteExtra::plain("x"), .panelPath = "/settings/usage", .below = "/settings"});
    EXPECT_EQ(router.calls, (std::vector<std::string>{"push /settings +extra"}));

    // A different panel, or nothing to pop: the page is pushed.
    router.stack = {"/settings/usage"};
    router.calls.clear();
    (void)navigator->open(row("settings"), {.panelPath = "/settings/usage", .below = "/settings"});
    EXPECT_EQ(router.calls, (std::vector<std::string>{"push /settings"}));
}

TEST_F(DestinationNavigatorTest, ReaderPlaceOnTheViewer) {
    router.stack = {"/viewer"};
    shownPlace = ReaderPlace::home;
    Future<NavigationOutcome> outcome = navigator->open(row("readerRecents"));
    EXPECT_EQ(selected, (std::vector<ReaderPlace>{ReaderPlace::recents}));
    EXPECT_TRUE(router.calls.empty());
    EXPECT_FALSE(outcome.isReady());

    endFrame();
    EXPECT_FALSE(outcome.isReady());
    shownPlace = ReaderPlace::recents;
    endFrame();
    ASSERT_TRUE(outcome.isReady());
    EXPECT_EQ(outcome.value(), (NavigationOutcome{true, "/viewer"}));
}

TEST_F(DestinationNavigatorTest, ReaderPlaceFromElsewhereGoesToThePath) {
    router.stack = {"/viewer", "/quotes"};
    shownPlace = ReaderPlace::starred;
    Future<NavigationOutcome> outcome = navigator->open(row("readerStarred"), {.location = "/viewer?x=1"});
    EXPECT_EQ(router.calls, (std::vector<std::string>{"go /viewer"}));
    EXPECT_EQ(outcome.value(), (NavigationOutcome{true, "/viewer"}));
}

TEST_F(DestinationNavigatorTest, ScreenThatNeverArrivesTimesOutOnFiftyMillisecondWaits) {
    router.stack = {"/viewer"};
    router.frozen = true;
    const auto start = scheduler.now();
    Future<NavigationOutcome> outcome = navigator->open(row("quotes"));
    scheduler.advance(50ms * 39);
    EXPECT_FALSE(outcome.isReady());
    scheduler.advance(50ms);
    ASSERT_TRUE(outcome.isReady());
    EXPECT_EQ(outcome.value(), (NavigationOutcome{false, "/viewer"}));
    EXPECT_EQ(scheduler.now() - start, 50ms * 40);
    EXPECT_EQ(scheduler.pendingCount(), 0U);
}

TEST_F(DestinationNavigatorTest, FramesEndWaitsEarly) {
    router.stack = {"/viewer"};
    router.frozen = true;
    Future<NavigationOutcome> outcome = navigator->open(row("quotes"));
    for (int frame = 0; frame < 39; ++frame) {
        endFrame();
    }
    EXPECT_FALSE(outcome.isReady());
    router.stack.push_back("/quotes");  // shown just before the last check
    endFrame();
    ASSERT_TRUE(outcome.isReady());
    EXPECT_EQ(outcome.value(), (NavigationOutcome{true, "/quotes"}));
    EXPECT_EQ(scheduler.now(), ManualScheduler::kStartTime);
    EXPECT_EQ(scheduler.pendingCount(), 0U);  // the 50 ms timers were cancelled
}

TEST_F(DestinationNavigatorTest, UnreadableRouterStateCountsAsNoRoute) {
    router.stack = {"/viewer"};
    router.failReads = true;
    EXPECT_EQ(navigator->topPath(), std::nullopt);
    Future<NavigationOutcome> outcome = navigator->open(row("quotes"));
    scheduler.runAll();
    EXPECT_EQ(outcome.value(), (NavigationOutcome{false, std::nullopt}));
    router.failReads = false;
    router.stack.clear();
    EXPECT_EQ(navigator->topPath(), std::nullopt);
}

TEST(DestinationNavigatorWithoutFrames, WaitsOnTimersAlone) {
    ManualScheduler scheduler;
    FakeRouter router;
    router.stack = {"/viewer"};
    router.frozen = true;
    DestinationNavigator navigator(router, scheduler, {}, {});
    Future<NavigationOutcome> outcome = navigator.open(row("pdfTools"));
    scheduler.advance(1s);
    EXPECT_FALSE(outcome.isReady());
    scheduler.advance(1s);
    EXPECT_EQ(outcome.value().reached, false);
}

}  // namespace
}  // namespace quorvel::navigation
