#include "core/offline_queue/offline_queue_providers.h"

#include "core/async/manual_scheduler.h"
#include "core/connectivity/connectivity_providers.h"
#include "core/connectivity/fake_connectivity_plugin.h"
#include "core/offline_queue/fake_offline_document_library.h"
#include "core/offline_queue/fake_upload_job_recorder.h"
#include "core/preferences/in_memory_preferences_store.h"
#include "core/providers/provider_container.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace quorvel {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class OfflineQueueProvidersTest : public ::testing::Test {
protected:
    OfflineQueueEnvironment environment() {
        OfflineQueueEnvironment env;
        env.scheduler = &scheduler;
        env.preferences = preferences;
        env.newLibrary = [this] {
            ++librariesMade;
            return library;
        };
        env.cloudSettled = [this] { return makeReadyFuture(scheduler, true); };
        return env;
    }

    std::vector<Override> overrides() {
        return {connectivitySchedulerProvider.overrideWithValue(&scheduler),
                connectivityPluginProvider.overrideWithValue(plugin),
                offlineQueueEnvironmentProvider.overrideWithValue(environment())};
    }

    ManualScheduler scheduler;
    std::shared_ptr<FakeConnectivityPlugin> plugin = std::make_shared<FakeConnectivityPlugin>(scheduler);
    std::shared_ptr<InMemoryPreferencesStore> preferences = std::make_shared<InMemoryPreferencesStore>(scheduler);
    std::shared_ptr<FakeOfflineDocumentLibrary> library = std::make_shared<FakeOfflineDocumentLibrary>(scheduler);
    int librariesMade = 0;
};

TEST_F(OfflineQueueProvidersTest, WithoutAJobRecorderUploadsRunUnrecorded) {
    plugin->answerChecksWith({ConnectionKind::wifi});
    ProviderContainer container(scheduler, overrides());
    const auto service = container.read(offlineQueueServiceProvider);
    scheduler.runUntilIdle();
    service->enqueueDocumentUpload("7");
    scheduler.runUntilIdle();

    EXPECT_THAT(library->syncCalls(), ElementsAre("7"));
    EXPECT_THAT(service->pendingOperations(), IsEmpty());
}

TEST_F(OfflineQueueProvidersTest, TheJobRecorderProviderFeedsTheJobHistory) {
    plugin->answerChecksWith({ConnectionKind::wifi});
    auto jobs = std::make_shared<FakeUploadJobRecorder>(scheduler);
    auto all = overrides();
    all.push_back(offlineQueueJobRecorderProvider.overrideWithValue(jobs));
    ProviderContainer container(scheduler, std::move(all));
    const auto service = container.read(offlineQueueServiceProvider);
    scheduler.runUntilIdle();
    service->enqueueDocumentUpload("7");
    scheduler.runUntilIdle();

    ASSERT_EQ(jobs->jobs().size(), 1U);
    EXPECT_EQ(jobs->jobs().front().state, FakeUploadJobState::succeeded);
}

TEST_F(OfflineQueueProvidersTest, ThePendingCountFollowsTheQueue) {
    plugin->answerChecksWith({ConnectionKind::none});
    ProviderContainer container(scheduler, overrides());
    std::vector<std::size_t> counts;
    auto subscription = container.listen(pendingQueueCountProvider,
                                         [&](const auto&, const AsyncValue<std::size_t>& next) {
                                             if (next.hasData()) {
                                                 counts.push_back(*next.valueOrNull());
                                             }
                                         });
    const auto service = container.read(offlineQueueServiceProvider);
    service->enqueueDocumentUpload("a");
    service->enqueueDocumentUpload("b");
    scheduler.runUntilIdle();
    service->removeDocumentUpload("a");
    scheduler.runUntilIdle();

    EXPECT_THAT(counts, ElementsAre(1, 2, 1));
}

TEST_F(OfflineQueueProvidersTest, ANewConnectivityServiceMakesANewQueue) {
    ProviderContainer container(scheduler, overrides());
    const auto first = container.read(offlineQueueServiceProvider);
    container.invalidate(connectivityServiceProvider);
    const auto second = container.read(offlineQueueServiceProvider);

    EXPECT_NE(first, second);
    EXPECT_TRUE(first->pendingCountStream().isClosed());
    EXPECT_EQ(librariesMade, 2);

    container.dispose();
    EXPECT_TRUE(second->pendingCountStream().isClosed());
    scheduler.runUntilIdle();  // lets the loads finish, so that nothing is left suspended
}

}  // namespace
}  // namespace quorvel
