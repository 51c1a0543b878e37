#include <QApplication>
#include <QLabel>
#include <QLayout>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/async/manual_scheduler.h"
#include "core/connectivity/connectivity_providers.h"
#include "core/providers/provider_container.h"
#include "features/documents/data/document_providers.h"
#include "features/documents/presentation/widgets/document_insight_sheet_views.h"
#include "features/documents/presentation/widgets/document_sync_badge.h"
#include "features/documents/presentation/widgets/presence_avatar.h"
#include "shared/styles_qt/qt_color.h"
#include "shared/widgets_qt/loading_indicators.h"

namespace quorvel::documents {
namespace {

// Cards over a container whose cache lookups answer when the test says so.
class DocumentSyncBadgeTest : public ::testing::Test {
protected:
    DocumentSyncBadgeTest() {
        DocumentLibraryEnvironment environment;
        environment.scheduler = &scheduler;
        container = std::make_unique<ProviderContainer>(
            scheduler,
            std::vector<Override>{
                documentLibraryEnvironmentProvider.overrideWithValue(environment),
                isOnlineProvider.overrideWith([this](Ref&) { return online; }),
                isDocumentCachedProvider.overrideWith([this](Ref&, const std::string&) {
                    lookups.push_back(std::make_unique<Promise<bool>>(scheduler));
                    return lookups.back()->future();
                }),
            });
    }

    void setOnline(bool value) {
        online = value;
        container->invalidate(isOnlineProvider);
        scheduler.runUntilIdle();
    }

    ManualScheduler scheduler;
    bool online = true;
    std::vector<std::unique_ptr<Promise<bool>>> lookups;
    std::unique_ptr<ProviderContainer> container;
};

TEST_F(DocumentSyncBadgeTest, NothingWhilePendingThenTheGreenDotForACachedDocument) {
    DocumentSyncBadge badge(*container, "d1");
    EXPECT_EQ(badge.size(), QSize(0, 0));
    EXPECT_EQ(badge.dot(), nullptr);

    ASSERT_EQ(lookups.size(), 1U);
    lookups[0]->setValue(true);
    scheduler.runUntilIdle();
    ASSERT_NE(badge.dot(), nullptr);
    EXPECT_EQ(badge.dot()->accessibleName(), "Available offline");
    EXPECT_EQ(badge.dot()->color(), toQColor(0xFF16A34A));
    EXPECT_EQ(badge.size(), QSize(18, 18));

    setOnline(false);
    EXPECT_EQ(badge.kind(), SyncBadgeKind::availableOffline) << "a cached document stays green offline";
}

TEST_F(DocumentSyncBadgeTest, AFailedLookupShowsTheAmberDotOnlyOffline) {
    DocumentSyncBadge badge(*container, "d1");
    lookups.at(0)->setException(std::make_exception_ptr(std::runtime_error("cache unreadable")));
    scheduler.runUntilIdle();
    EXPECT_EQ(badge.dot(), nullptr);
    EXPECT_EQ(badge.size(), QSize(0, 0));

    setOnline(false);
    ASSERT_NE(badge.dot(), nullptr);
    EXPECT_EQ(badge.dot()->accessibleName(), "Not available offline");
    EXPECT_EQ(badge.dot()->color(), toQColor(0xFFD97706));

    setOnline(true);
    EXPECT_EQ(badge.dot(), nullptr);
}

TEST_F(DocumentSyncBadgeTest, TwoCardsOfOneDocumentShareOneLookup) {
    DocumentSyncBadge first(*container, "d1");
    DocumentSyncBadge second(*container, "d1");
    DocumentSyncBadge other(*container, "d2");
    EXPECT_EQ(lookups.size(), 2U);
}

TEST(DocumentInsightSheetViewsTest, PlaceholdersKeepTheirSpaceAndKey) {
    DocumentInsightSheetLoading loading;
    EXPECT_EQ(loading.layout()->contentsMargins(), QMargins(0, 32, 0, 32));
    EXPECT_NE(loading.findChild<widgets::AppLoadingIndicator*>(), nullptr);

    QWidget host;
    auto* empty = new DocumentInsightSheetEmpty(&host);
    EXPECT_EQ(host.findChild<QWidget*>("document-insight-empty"), empty);
    EXPECT_EQ(empty->layout()->contentsMargins(), QMargins(0, 24, 0, 24));
    const auto* message = empty->findChild<QLabel*>();
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->text(), "Nothing to show for this document yet.");
    EXPECT_EQ(message->alignment(), Qt::AlignCenter);
}

TEST(PresenceAvatarTest, InitialsAndBackground) {
    const PresenceAvatar named(std::string("mary dud lee"), 0xFF2563EBU, "Another person");
    EXPECT_EQ(named.initials(), "MD");
    EXPECT_EQ(named.background(), 0xFF2563EBU);
    EXPECT_EQ(named.size(), QSize(26, 26));

    const PresenceAvatar unnamed(std::nullopt, std::nullopt, "Another person");
    EXPECT_EQ(unnamed.initials(), "AP");
    EXPECT_EQ(unnamed.background(), 0xFF64748BU);
}

}  // namespace
}  // namespace quorvel::documents

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
