#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "core/async/manual_scheduler.h"
#include "shared/feedback_qt/adaptive_sheet_dialog.h"
#include "shared/feedback_qt/dialog_disposal.h"
#include "shared/feedback_qt/review_prompt_dialog.h"
#include "shared/feedback_qt/snack_bar_host_widget.h"
#include "shared/feedback_qt/unsaved_changes_dialog.h"

namespace quorvel::feedback {
namespace {

using namespace std::chrono_literals;

// The newest direct child of type T (our dialogs have no meta-object of their own).
template <class T>
T* lastChildOf(QWidget& parent) {
    T* found = nullptr;
    for (QObject* child : parent.children()) {
        if (auto* typed = dynamic_cast<T*>(child)) {
            found = typed;
        }
    }
    return found;
}

class FeedbackWidgetsTest : public ::testing::Test {
protected:
    FeedbackWidgetsTest() { window->resize(1000, 700); }

    void pump() {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        scheduler.runUntilIdle();
    }

    ManualScheduler scheduler;
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
};

TEST_F(FeedbackWidgetsTest, SnackBarShowsAtDesktopWidthAndTimesOut) {
    auto* host = new SnackBarHostWidget(scheduler, *window);
    window->show();
    ASSERT_EQ(SnackBarHostWidget::of(window.get()), host);
    ASSERT_TRUE(showSuccessSnackBar(window.get(), "Saved").has_value());
    EXPECT_TRUE(host->isVisible());
    EXPECT_EQ(host->width(), 560);
    EXPECT_EQ(host->messageLabel()->text(), QStringLiteral("Saved"));
    EXPECT_EQ(host->accessibleName(), QStringLiteral("Saved"));
    EXPECT_FALSE(host->actionButton()->isVisible());

    scheduler.advance(3s);
    EXPECT_FALSE(host->isVisible());
}

TEST_F(FeedbackWidgetsTest, SnackBarActionButtonIsNamedAndRunsTheAction) {
    window->resize(500, 700);
    auto* host = new SnackBarHostWidget(scheduler, *window);
    window->show();
    int undone = 0;
    SnackBarOptions options;
    options.action = SnackBarAction{"Undo", [&] { ++undone; }};
    SnackBarContent content;
    content.message = "Deleted";
    showAppSnackBar(window.get(), content, std::move(options));
    EXPECT_EQ(host->width(), 500 - 2 * SnackBarHostWidget::kSideMargin);
    EXPECT_EQ(host->actionButton()->accessibleName(), QStringLiteral("Undo"));
    host->actionButton()->click();
    EXPECT_EQ(undone, 1);
    EXPECT_FALSE(host->isVisible());
}

TEST_F(FeedbackWidgetsTest, NoHostMeansNoSnackBar) {
    EXPECT_FALSE(showInfoSnackBar(window.get(), "Hi").has_value());
}

TEST_F(FeedbackWidgetsTest, SnackBarTimersGoWithTheWindow) {
    new SnackBarHostWidget(scheduler, *window);
    showErrorSnackBar(window.get(), "Oops");
    EXPECT_GT(scheduler.pendingCount(), 0u);
    window.reset();
    EXPECT_EQ(scheduler.pendingCount(), 0u);
}

TEST_F(FeedbackWidgetsTest, AdaptiveSheetFollowsTheBreakpoint) {
    struct Row {
        const char* name;
        int width;
        layout::SheetPresentation presentation;
        CornerRadii corners;
    };
    const Row rows[] = {
        {"narrow", 899, layout::SheetPresentation::bottomSheet, {16, 16, 0, 0}},
        {"desktop", 900, layout::SheetPresentation::centredDialog, {16, 16, 16, 16}},
    };
    for (const Row& row : rows) {
        window->resize(row.width, 700);
        AdaptiveSheetDialog dialog(*window, [] { return std::make_unique<QLabel>("Body"); }, {});
        EXPECT_EQ(dialog.plan().presentation, row.presentation) << row.name;
        EXPECT_EQ(dialog.plan().corners, row.corners) << row.name;
        if (row.presentation == layout::SheetPresentation::centredDialog) {
            EXPECT_EQ(dialog.content()->minimumWidth(), 480) << row.name;
            EXPECT_EQ(dialog.content()->maximumHeight(), 600) << row.name;
        }
    }
}

TEST_F(FeedbackWidgetsTest, AdaptiveSheetResultsAndOwnerLoss) {
    window->show();
    QWidget* content = nullptr;
    Future<std::optional<int>> closed = showAdaptiveSheet(*window, scheduler, [&] {
        auto label = std::make_unique<QLabel>("Body");
        content = label.get();
        return label;
    });
    ASSERT_NE(content, nullptr);
    closeAdaptiveSheet(*content, 7);
    pump();
    ASSERT_TRUE(closed.isReady());
    EXPECT_EQ(closed.value(), std::optional<int>(7));

    Future<std::optional<int>> orphaned =
        showAdaptiveSheet(*window, scheduler, [] { return std::make_unique<QLabel>("Body"); });
    window.reset();  // the owner goes: the sheet goes with it
    scheduler.runUntilIdle();
    ASSERT_TRUE(orphaned.isReady());
    EXPECT_EQ(orphaned.value(), std::nullopt);
}

TEST_F(FeedbackWidgetsTest, UnsavedChangesButtonsAnswerAndEscapeKeepsEditing) {
    UnsavedChangesDialog dialog(window.get(), "spreadsheet");
    EXPECT_EQ(dialog.button(UnsavedChangesChoice::keepEditing)->accessibleName(), QStringLiteral("Keep editing"));
    EXPECT_EQ(dialog.button(UnsavedChangesChoice::discard)->accessibleName(), QStringLiteral("Discard"));
    EXPECT_EQ(dialog.button(UnsavedChangesChoice::save)->accessibleName(), QStringLiteral("Save"));
    EXPECT_TRUE(dialog.button(UnsavedChangesChoice::save)->isDefault());
    EXPECT_TRUE(dialog.findChild<QLabel*>() != nullptr);

    window->show();
    Future<UnsavedChangesChoice> saved = askAboutUnsavedChanges(*window, scheduler, "spreadsheet");
    auto* shown = lastChildOf<UnsavedChangesDialog>(*window);
    ASSERT_NE(shown, nullptr);
    shown->button(UnsavedChangesChoice::save)->click();
    pump();
    EXPECT_EQ(saved.value(), UnsavedChangesChoice::save);

    Future<UnsavedChangesChoice> escaped = askAboutUnsavedChanges(*window, scheduler, "form");
    auto* second = lastChildOf<UnsavedChangesDialog>(*window);
    ASSERT_NE(second, nullptr);
    second->reject();
    pump();
    EXPECT_EQ(escaped.value(), UnsavedChangesChoice::keepEditing);
}

TEST_F(FeedbackWidgetsTest, UnsavedChangesMessageNamesTheNoun) {
    UnsavedChangesDialog dialog(window.get(), "spreadsheet");
    bool found = false;
    for (QLabel* label : dialog.findChildren<QLabel*>()) {
        found = found || label->text() ==
                             QStringLiteral("This spreadsheet has edits that have not been saved. Leaving now discards them.");
    }
    EXPECT_TRUE(found);
}

ReviewPrompt::Inputs reviewInputs(Scheduler& scheduler, int initialRating, bool opens) {
    ReviewPrompt::Inputs inputs;
    inputs.choices = {ReviewChoice::appStore, ReviewChoice::googlePlay};
    inputs.initialRating = initialRating;
    inputs.onRating = [&scheduler](int) { return makeReadyFuture(scheduler); };
    inputs.openWriteReview = [&scheduler, opens] { return makeReadyFuture(scheduler, opens); };
    inputs.openChoice = [&scheduler, opens](ReviewChoice) { return makeReadyFuture(scheduler, opens); };
    return inputs;
}

TEST_F(FeedbackWidgetsTest, ReviewPromptStarsAreNamedAndStoredRatingShows) {
    ReviewPromptDialog dialog(window.get(), reviewInputs(scheduler, 4, true));
    EXPECT_EQ(dialog.starButton(1)->accessibleName(), QStringLiteral("1 star"));
    EXPECT_EQ(dialog.starButton(2)->toolTip(), QStringLiteral("2 stars"));
    EXPECT_EQ(dialog.starButton(5)->objectName(), QStringLiteral("appReview.star.5"));
    EXPECT_EQ(dialog.starButton(4)->text(), dialog.starButton(1)->text());  // filled
    EXPECT_NE(dialog.starButton(5)->text(), dialog.starButton(4)->text());  // outlined
    EXPECT_FALSE(dialog.closeButton()->accessibleName().isEmpty());
    EXPECT_EQ(dialog.titleLabel()->text(), QStringLiteral("Enjoying Quorvel?"));
    ASSERT_EQ(dialog.actionButtons().size(), 2u);
    EXPECT_EQ(dialog.actionButtons()[0]->accessibleName(), QStringLiteral("Not Now"));
    EXPECT_EQ(dialog.actionButtons()[1]->accessibleName(), QStringLiteral("Don't ask again"));

    dialog.closeButton()->click();
    EXPECT_EQ(dialog.exit(), ReviewExit::done);
}

TEST_F(FeedbackWidgetsTest, ReviewPromptStepsAndLinkFailure) {
    ReviewPromptDialog dialog(window.get(), reviewInputs(scheduler, 0, false));
    dialog.starButton(5)->click();
    scheduler.runUntilIdle();
    EXPECT_EQ(dialog.titleLabel()->text(), QStringLiteral("Thank you for rating Quorvel!"));
    EXPECT_FALSE(dialog.linkFailedLabel()->isHidden());
    ASSERT_EQ(dialog.actionButtons().size(), 3u);
    EXPECT_EQ(dialog.actionButtons()[0]->objectName(), QStringLiteral("appReview.appStore"));
    EXPECT_EQ(dialog.actionButtons()[0]->text(), QStringLiteral("Review on the App Store"));
    EXPECT_EQ(dialog.actionButtons()[2]->text(), QStringLiteral("Done"));

    dialog.starButton(2)->click();
    scheduler.runUntilIdle();
    EXPECT_TRUE(dialog.linkFailedLabel()->isHidden());
    EXPECT_EQ(dialog.titleLabel()->text(), QStringLiteral("Thanks for being honest"));
    ASSERT_EQ(dialog.actionButtons().size(), 2u);
    EXPECT_EQ(dialog.actionButtons()[0]->text(), QStringLiteral("Send feedback"));
    dialog.actionButtons()[0]->click();
    EXPECT_EQ(dialog.exit(), ReviewExit::feedback);
}

TEST_F(FeedbackWidgetsTest, ReviewPromptEscapeGivesNoExit) {
    window->show();
    Future<std::optional<ReviewExit>> result = showReviewPrompt(*window, scheduler, reviewInputs(scheduler, 0, true));
    auto* dialog = lastChildOf<ReviewPromptDialog>(*window);
    ASSERT_NE(dialog, nullptr);
    dialog->reject();
    pump();
    ASSERT_TRUE(result.isReady());
    EXPECT_EQ(result.value(), std::nullopt);
}

TEST_F(FeedbackWidgetsTest, DisposeAfterDialogDeletesOnceTheFrameIsDrawn) {
    QPointer<QObject> first = new QObject();
    QPointer<QObject> gone = new QObject();
    delete gone.data();
    Future<void> done = disposeAfterDialog(scheduler, {first, gone});
    scheduler.advance(399ms);
    pump();
    EXPECT_FALSE(first.isNull());
    scheduler.advance(1ms);
    pump();
    EXPECT_TRUE(done.isReady());
    EXPECT_TRUE(first.isNull());
}

}  // namespace
}  // namespace quorvel::feedback

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
