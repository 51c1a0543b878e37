#include "features/documents/data/folder_providers.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <sstream>
#include <string>

#include "cloud_local/backend/backend_test_support.h"
#include "cloud_local/backend/local_cloud_client.h"
#include "cloud_local/backend/local_cloud_server.h"
#include "core/async/manual_scheduler.h"
#include "core/logging/fake_wall_clock.h"
#include "features/documents/data/document_providers.h"
#include "features/documents/data/folder_repository.h"

namespace quorvel::documents {
namespace {

using cloud_local::testing::settle;

const WallClock::TimePoint kStart{std::chrono::seconds(1'800'000'000)};

// The screens' path: the notifier creates a folder, the folder list shows it, and signing out
// empties the list.
TEST(FolderProvidersTest, TheNotifierAndTheListWorkOverTheRepository) {
    cloud_local::testing::TestFolder blobs;
    ManualScheduler scheduler;
    FakeWallClock clock{kStart};
    AppLogBuffer ring{clock};
    std::ostringstream consoleText;
    ConsoleLogger console{consoleText};
    AppLogger logger{ring, console};
    cloud_local::LocalCloudServerOptions options;
    options.passwordCost = cloud_local::ScryptParameters::cheapForTests();
    options.serveDownloads = false;
    options.blobFolder = blobs.path();
    cloud_local::LocalCloudServer server(cloud_local::DataFolder(""), scheduler, clock, std::move(options));
    auto client = server.connect("alice");
    settle(scheduler, client->auth().signUpWithEmail("alice@example.com", "secret1"));

    auto repository = std::make_shared<FolderRepository>(client->database(), client->auth(), scheduler, clock, logger);
    DocumentLibraryEnvironment environment;
    environment.scheduler = &scheduler;
    environment.auth = &client->auth();
    ProviderContainer container(scheduler, {documentLibraryEnvironmentProvider.overrideWithValue(environment),
                                            folderRepositoryProvider.overrideWithValue(repository)});
    ProviderSubscription folders = container.listen(foldersProvider, [](const auto&, const auto&) {});
    ProviderSubscription state = container.listen(folderNotifierProvider, [](const auto&, const auto&) {});
    scheduler.runUntilIdle();

    const std::shared_ptr<FolderNotifier> notifier = container.read(folderNotifierProvider.notifier());
    const Future<void> created = notifier->createFolder("Receipts");
    EXPECT_TRUE(container.read(folderNotifierProvider).isLoading);
    settle(scheduler, created);
    EXPECT_EQ(container.read(folderNotifierProvider), FolderState{});

    const AsyncValue<std::vector<Folder>> list = container.read(foldersProvider);
    ASSERT_TRUE(list.hasValue());
    ASSERT_EQ(list.requireValue().size(), 1u);
    EXPECT_EQ(list.requireValue()[0].name, "Receipts");

    settle(scheduler, client->auth().signOut());
    scheduler.runUntilIdle();
    const AsyncValue<std::vector<Folder>> signedOut = container.read(foldersProvider);
    ASSERT_TRUE(signedOut.hasValue());
    EXPECT_TRUE(signedOut.requireValue().empty());
}

}  // namespace
}  // namespace quorvel::documents
