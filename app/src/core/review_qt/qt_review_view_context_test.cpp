#include "core/review_qt/qt_review_view_context.h"

#include <QApplication>
#include <QToolButton>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/async/manual_scheduler.h"
#include "core/logging/fake_wall_clock.h"
#include "core/preferences/in_memory_preferences_store.h"
#include "core/review/app_review_service.h"
#include "core/review_qt/qt_review_store_gateway.h"
#include "shared/feedback_qt/review_prompt_dialog.h"

namespace quorvel::review_qt {
namespace {

using namespace std::chrono_literals;

feedback::ReviewPromptDialog* openDialog(QWidget& window) {
    feedback::ReviewPromptDialog* found = nullptr;
    for (QObject* child : window.children()) {
        if (auto* dialog = dynamic_cast<feedback::ReviewPromptDialog*>(child)) {
            found = dialog;
        }
    }
    return found;
}

class QtReviewViewContextTest : public ::testing::Test {
protected:
    void pump() {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        scheduler.runUntilIdle();
    }

    ManualScheduler scheduler;
    FakeWallClock clock{FakeWallClock::TimePoint(1'714'555'800s)};
    InMemoryPreferencesStore preferences{scheduler};
    AppLogBuffer ring{clock};
    std::ostringstream console;
    ConsoleLogger consoleLogger{console};
    AppLogger logger{ring, consoleLogger};
    review::AppReviewService service{std::make_shared<QtReviewStoreGateway>(scheduler), review::kDesktopReviewPlatform,
                                     review::ReviewLinks{}, preferences, scheduler, clock, logger};
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
};

TEST_F(QtReviewViewContextTest, TheServiceShowsTheSharedPromptOverTheView) {
    window->resize(1000, 700);
    window->show();
    auto view = std::make_shared<QtReviewViewContext>(*window, scheduler);
    const Future<void> shown = service.showReviewDialog(view);
    pump();
    feedback::ReviewPromptDialog* dialog = openDialog(*window);
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(service.showing());

    dialog->closeButton()->click();
    pump();
    EXPECT_TRUE(shown.hasValue());
    EXPECT_FALSE(service.showing());
    // Closed before any star: postponed.
    EXPECT_EQ(preferences.values().at(std::string(review::kReviewActionCountKey)), PreferenceValue(std::int64_t{0}));
    EXPECT_EQ(preferences.values().at(std::string(review::kReviewLastPromptedAtKey)),
              PreferenceValue(std::int64_t{1'714'555'800'000}));
}

TEST_F(QtReviewViewContextTest, AGoneViewIsNotMountedAndRoutesNeedARouter) {
    auto view = std::make_shared<QtReviewViewContext>(*window, scheduler);
    EXPECT_TRUE(view->mounted());
    EXPECT_FALSE(view->pushRoute("/contact"));

    std::vector<std::string> pushed;
    QtReviewViewContext routed(*window, scheduler, [&](std::string_view location) { pushed.emplace_back(location); });
    EXPECT_TRUE(routed.pushRoute("/contact"));
    EXPECT_EQ(pushed, std::vector<std::string>{"/contact"});

    window.reset();
    EXPECT_FALSE(view->mounted());
    const Future<void> shown = service.showReviewDialog(view);
    pump();
    EXPECT_TRUE(shown.hasValue());
    EXPECT_FALSE(service.showing());
}

}  // namespace
}  // namespace quorvel::review_qt

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
