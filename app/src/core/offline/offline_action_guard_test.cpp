#include "core/offline/offline_action_guard.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace quorvel::offline {
namespace {

using A = OfflineActionType;
using D = OfflineActionDecision;
using F = QuorvelOfflineFeature;

std::string rowName(F feature, A action) {
    return std::string(offlineFeatureName(feature)) + "/" + std::string(offlineActionTypeName(action));
}

TEST(OfflineActionGuardTest, OnlineEveryActionOfEveryFeatureRunsNow) {
    const OfflineActionGuard guard;
    for (F feature : kQuorvelOfflineFeatures) {
        for (A action : kOfflineActionTypes) {
            SCOPED_TRACE(rowName(feature, action));
            const OfflineActionResolution resolution = guard.resolve(action, feature, /*online=*/true);
            EXPECT_EQ(resolution.decision, D::runNow);
            EXPECT_EQ(resolution.message, std::string(guard.policy().capabilityFor(feature).label) + " is ready.");
            EXPECT_FALSE(resolution.showBanner);
            EXPECT_FALSE(resolution.disableControl);
            EXPECT_TRUE(resolution.canProceed());
        }
    }
    EXPECT_EQ(guard.resolve(A::read, F::documents, true).message, "Documents is ready.");
    EXPECT_EQ(guard.resolve(A::write, F::aiStudio, true).message, "AI Studio is ready.");
}

struct OfflineCase {
    const char* name;
    F feature;
    A action;
    D decision;
    const char* message;
};

const OfflineCase kOfflineCases[] = {
    {"search draft is refused", F::search, A::createDraft, D::disable,
     "Search is limited while offline. Reconnect for cloud and AI results."},
    {"search read works", F::search, A::read, D::allowOffline, "Search is available offline."},
    {"search write is not queued", F::search, A::write, D::disable,
     "Search is limited while offline. Reconnect for cloud and AI results."},
    {"payments read", F::payments, A::read, D::disable,
     "Payments require a live connection. Please reconnect before continuing."},
    {"payments draft", F::payments, A::createDraft, D::disable,
     "Payments require a live connection. Please reconnect before continuing."},
    {"payments write", F::payments, A::write, D::disable,
     "Payments require a live connection. Please reconnect before continuing."},
    {"payments remote job", F::payments, A::runRemoteJob, D::disable,
     "Payments require a live connection. Please reconnect before continuing."},
    {"documents write is queued", F::documents, A::write, D::queue,
     "Documents changes are queued and sync when you reconnect."},
    {"documents remote job", F::documents, A::runRemoteJob, D::disable,
     "Documents can be viewed offline when cached. New uploads will sync when you reconnect."},
    {"scanner draft", F::scanner, A::createDraft, D::allowOffline,
     "Scanner drafts are saved on this device and sync later."},
    {"ai studio read", F::aiStudio, A::read, D::allowOffline, "AI Studio is available offline."},
    {"pdf tools remote job", F::pdfTools, A::runRemoteJob, D::disable,
     "Local PDF edits can continue offline. Cloud conversion starts when you reconnect."},
    {"sharing write is queued", F::sharing, A::write, D::queue,
     "Sharing changes are queued and sync when you reconnect."},
};

TEST(OfflineActionGuardTest, OfflineDecisionsAndMessages) {
    const OfflineActionGuard guard;
    for (const OfflineCase& row : kOfflineCases) {
        SCOPED_TRACE(row.name);
        const OfflineActionResolution resolution = guard.resolve(row.action, row.feature, /*online=*/false);
        EXPECT_EQ(resolution.feature, row.feature);
        EXPECT_EQ(resolution.action, row.action);
        EXPECT_EQ(resolution.decision, row.decision);
        EXPECT_EQ(resolution.message, row.message);
        EXPECT_TRUE(resolution.showBanner);
        EXPECT_EQ(resolution.disableControl, row.decision == D::disable);
        EXPECT_EQ(resolution.canProceed(), row.decision != D::disable);
    }
}

TEST(OfflineActionGuardTest, OfflineRemoteJobsAreRefusedForEveryFeatureWithItsOwnMessage) {
    const OfflineActionGuard guard;
    for (F feature : kQuorvelOfflineFeatures) {
        SCOPED_TRACE(offlineFeatureName(feature));
        const OfflineActionResolution resolution = guard.resolve(A::runRemoteJob, feature, false);
        EXPECT_EQ(resolution.decision, D::disable);
        EXPECT_EQ(resolution.message, guard.policy().capabilityFor(feature).offlineMessage);
    }
}

TEST(OfflineActionGuardTest, EveryFeatureHasItsOwnCapability) {
    const OfflineFeaturePolicy policy;
    for (F feature : kQuorvelOfflineFeatures) {
        EXPECT_EQ(policy.capabilityFor(feature).feature, feature) << offlineFeatureName(feature);
    }
    EXPECT_THROW(policy.capabilityFor(static_cast<F>(kQuorvelOfflineFeatures.size())), std::out_of_range);
}

TEST(OfflineActionGuardTest, JsonKeepsTheKeyOrderAndNames) {
    const OfflineActionResolution resolution = OfflineActionGuard().resolve(A::write, F::pdfTools, false);
    EXPECT_EQ(resolution.toJson().dump(), R"({"feature":"pdfTools","action":"write","decision":"queue",)"
                                          R"("message":"PDF Tools changes are queued and sync when you reconnect.",)"
                                          R"("showBanner":true,"disableControl":false,"canProceed":true})");
}

struct OrganizationCase {
    const char* name;
    F feature;
    A action;
    bool blocked;
    bool refused;
};

const OrganizationCase kOrganizationCases[] = {
    {"sharing write while blocked", F::sharing, A::write, true, true},
    {"sharing draft while blocked", F::sharing, A::createDraft, true, true},
    {"sharing read follows the normal rules", F::sharing, A::read, true, false},
    {"remote job of any feature while blocked", F::documents, A::runRemoteJob, true, true},
    {"remote read-only feature job while blocked", F::search, A::runRemoteJob, true, true},
    {"local write of documents stays", F::documents, A::write, true, false},
    {"nothing refused when cloud is allowed", F::sharing, A::write, false, false},
    {"remote job allowed when cloud is allowed", F::ocr, A::runRemoteJob, false, false},
};

TEST(OfflineActionGuardTest, OrganizationRule) {
    for (const OrganizationCase& row : kOrganizationCases) {
        EXPECT_EQ(refusedByOrganization(row.action, row.feature, row.blocked), row.refused) << row.name;
    }
    const OfflineActionResolution refusal = organizationRefusal(A::write, F::sharing, "managed");
    EXPECT_EQ(refusal.decision, D::disable);
    EXPECT_EQ(refusal.message, "managed");
    EXPECT_TRUE(refusal.showBanner);
    EXPECT_TRUE(refusal.disableControl);
    EXPECT_FALSE(refusal.canProceed());
}

}  // namespace
}  // namespace quorvel::offline
