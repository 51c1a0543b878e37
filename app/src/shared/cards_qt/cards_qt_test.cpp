#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include <cstdlib>
#include <deque>

#include "core/async/manual_scheduler.h"
#include "shared/cards_qt/document_source_row.h"
#include "shared/cards_qt/email_verification_banner.h"
#include "shared/cards_qt/risk_banner.h"
#include "shared/cards_qt/template_preview_actions.h"
#include "shared/cards_qt/workspace_create_tile.h"
#include "shared/cards_qt/workspace_library_card.h"
#include "shared/styles_qt/theme_host.h"

namespace quorvel::cards {
namespace {

WorkspaceCardItem sampleItem() {
    WorkspaceCardItem item;
    item.id = "42";
    item.title = "Budget";
    item.fileName = "budget.xlsx";
    item.sourceLabel = "Team";
    item.isFavourite = true;
    return item;
}

struct Counts {
    int open = 0;
    int toggle = 0;
    WorkspaceLibraryCard::Actions actions() {
        return {[this] { ++open; }, [this] { ++toggle; }};
    }
};

TEST(WorkspaceLibraryCardTest, TapOpensOutsideSelectionModeAndTogglesInside) {
    Counts counts;
    WorkspaceLibraryCard browsing(sampleItem(), false, false, "Edited today", counts.actions());
    browsing.tap();
    EXPECT_EQ(counts.open, 1);
    EXPECT_EQ(counts.toggle, 0);
    browsing.checkBox().click();
    EXPECT_EQ(counts.toggle, 1);

    WorkspaceLibraryCard selecting(sampleItem(), true, true, "Edited today", counts.actions());
    selecting.tap();
    EXPECT_EQ(counts.open, 1);
    EXPECT_EQ(counts.toggle, 2);
    EXPECT_TRUE(selecting.checkBox().isChecked());
}

TEST(WorkspaceLibraryCardTest, NamesKeysAndAccessibleLabels) {
    Counts counts;
    WorkspaceLibraryCard card(sampleItem(), false, false, "", counts.actions());
    EXPECT_EQ(card.objectName(), "workspace_card_42");
    EXPECT_EQ(card.checkBox().objectName(), "workspace_select_42");
    EXPECT_EQ(card.checkBox().accessibleName(), "Select Budget");
    ASSERT_NE(card.starLabel(), nullptr);
    EXPECT_EQ(card.starLabel()->accessibleName(), "Starred");
    EXPECT_EQ(card.focusPolicy(), Qt::StrongFocus);
}

TEST(WorkspaceLibraryCardTest, UntitledAndSharedItemTexts) {
    Counts counts;
    WorkspaceCardItem shared = sampleItem();
    shared.title.clear();
    shared.hasDocument = false;
    shared.isFavourite = false;
    WorkspaceLibraryCard card(shared, false, false, "Edited 2h ago", counts.actions());
    EXPECT_EQ(card.titleLabel().text(), "Untitled document");
    EXPECT_EQ(card.metaLabel().text(), QString::fromUtf8("Team \xC2\xB7 Edited 2h ago"));
    EXPECT_EQ(card.starLabel(), nullptr);
}

TEST(DocumentSourceRowTest, DisabledRowShowsContentButIgnoresTaps) {
    int taps = 0;
    DocumentSourceRow row({"Report", "", "application/pdf", "1.2 MB"}, false, [&taps] { ++taps; });
    row.tap();
    QTest::mouseClick(&row, Qt::LeftButton);
    EXPECT_EQ(taps, 0);
    EXPECT_EQ(row.titleLabel().text(), "Report");
    EXPECT_EQ(row.sizeLabel().text(), "1.2 MB");
    EXPECT_EQ(row.accessibleName(), "Report");

    DocumentSourceRow enabled({"Report", "", "", "1 KB"}, true, [&taps] { ++taps; });
    enabled.resize(300, 80);
    QTest::mouseClick(&enabled, Qt::LeftButton);
    QTest::keyClick(&enabled, Qt::Key_Space);
    EXPECT_EQ(taps, 2);
}

TEST(TemplatePreviewActionsTest, UseTemplateNeedsItsAction) {
    int blanks = 0;
    TemplatePreviewActions withoutLook(nullptr, [&blanks] { ++blanks; });
    EXPECT_FALSE(withoutLook.useTemplateButton().isEnabled());
    EXPECT_TRUE(withoutLook.startBlankButton().isEnabled());
    withoutLook.startBlankButton().click();
    EXPECT_EQ(blanks, 1);
    EXPECT_EQ(withoutLook.startBlankButton().accessibleName(), "Start from blank in this format");

    int uses = 0;
    TemplatePreviewActions withLook([&uses] { ++uses; }, [] {});
    withLook.useTemplateButton().click();
    EXPECT_EQ(uses, 1);
    EXPECT_EQ(withLook.useTemplateButton().accessibleName(), "Use template");
}

TEST(RiskBannerTest, ArchiveBannerUsesTheErrorColourAndKey) {
    std::unique_ptr<RiskBanner> banner(RiskBanner::archiveRisk(Brightness::light, "Risky"));
    EXPECT_EQ(banner->objectName(), "archive_risk_banner");
    EXPECT_EQ(banner->look().fill, withOpacity(0xFFDC2626, 0.08));
    EXPECT_EQ(banner->look().border, withOpacity(0xFFDC2626, 0.3));
    EXPECT_EQ(banner->accessibleName(), "Risky");
}

TEST(WorkspaceCreateTileTest, HoverTintsAndTapRuns) {
    int taps = 0;
    WorkspaceCreateTile tile("description", "Document", "Write something", [&taps] { ++taps; });
    EXPECT_EQ(tile.look().fill, kWhite);
    EXPECT_EQ(tile.iconColor(), WorkspaceCreateTile::kMuted);
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(&tile, &enter);
    EXPECT_EQ(tile.look().fill, WorkspaceCreateTile::kHoverFill);
    EXPECT_EQ(tile.iconColor(), WorkspaceCreateTile::kAccent);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&tile, &leave);
    EXPECT_EQ(tile.look().fill, kWhite);
    tile.tap();
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(tile.height(), 72);
    EXPECT_EQ(tile.accessibleName(), "Document");
}

class StubAuth final : public EmailVerificationAuth {
public:
    explicit StubAuth(Scheduler& scheduler) : scheduler_(scheduler) {}
    std::optional<VerificationUser> signedInUser() const override { return user; }
    Future<void> sendEmailVerification() override {
        sends.emplace_back(scheduler_);
        return sends.back().future();
    }
    Future<void> reloadUser() override { return makeReadyFuture(scheduler_); }
    bool readEmailVerified() const override { return false; }
    void refreshAuthState() override {}

    std::optional<VerificationUser> user = VerificationUser{"ann@example.com", false, false};
    std::deque<Promise<void>> sends;

private:
    Scheduler& scheduler_;
};

TEST(EmailVerificationBannerTest, FullBannerWalksThroughSendingAndSent) {
    ManualScheduler scheduler;
    StubAuth auth(scheduler);
    QWidget window;
    window.resize(600, 400);
    auto* banner = new EmailVerificationBanner(auth, scheduler, false, nullptr, &window);
    banner->refresh();
    ASSERT_TRUE(banner->isShown());
    EXPECT_EQ(banner->titleLabel().text(), "Verify Your Email");
    EXPECT_EQ(banner->bodyLabel().text(), "Please verify your email address: ann@example.com");
    EXPECT_EQ(banner->actionButton().accessibleName(), "Send Verification Email");

    banner->actionButton().click();
    EXPECT_FALSE(banner->actionButton().isEnabled());
    auth.sends.back().setValue();
    scheduler.runUntilIdle();
    EXPECT_TRUE(banner->actionButton().isEnabled());
    EXPECT_EQ(banner->actionButton().text(), "I've Verified");
    EXPECT_EQ(banner->bodyLabel().text(), "Verification email sent! Check your inbox.");
}

TEST(EmailVerificationBannerTest, DesktopWidthHidesOnlyTheFullForm) {
    ManualScheduler scheduler;
    StubAuth auth(scheduler);
    QWidget window;
    window.resize(1200, 400);
    auto* full = new EmailVerificationBanner(auth, scheduler, false, nullptr, &window);
    auto* chip = new EmailVerificationBanner(auth, scheduler, true, nullptr, &window);
    full->refresh();
    chip->refresh();
    EXPECT_FALSE(full->isShown());
    EXPECT_EQ(full->maximumSize(), QSize(0, 0));
    EXPECT_TRUE(chip->isShown());
    EXPECT_EQ(chip->titleLabel().text(), "Verify Your Email");
}

}  // namespace
}  // namespace quorvel::cards

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
