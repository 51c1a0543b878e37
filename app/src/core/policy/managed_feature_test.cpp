#include "core/policy/managed_feature.h"

#include <gtest/gtest.h>

#include <optional>
#include <utility>

namespace quorvel::policy {
namespace {

TEST(ManagedFeatureTest, RoutesOfEachArea) {
    const std::pair<const char*, std::optional<ManagedFeature>> rows[] = {
        {"/assistant", ManagedFeature::ai},
        {"/assistant?draft=x", ManagedFeature::ai},
        {"/assistant/history", ManagedFeature::ai},
        {"/tools/stellaro", ManagedFeature::ai},
        {"/tools/agents/marketplace", ManagedFeature::ai},
        {"/tools/recallis", ManagedFeature::ai},
        {"/tools/studio/watermark", ManagedFeature::ai},
        {"/tools/ai-assistant", ManagedFeature::ai},
        {"/tools/ai-generator", ManagedFeature::ai},
        {"/tools/ai-document-explainer", ManagedFeature::ai},
        {"/tools/ai-reply-generator", ManagedFeature::ai},
        {"/tools/form-filler", ManagedFeature::ai},
        {"/tools/translator", ManagedFeature::ai},
        {"/tools/smart-analysis", ManagedFeature::ai},
        {"/tools/ats-optimizer", ManagedFeature::ai},
        {"/tools/corpus-chat", ManagedFeature::ai},
        {"/tools/signature-requests", ManagedFeature::cloud},
        {"/tools/bulk-signature-send", ManagedFeature::cloud},
        {"/tools/sequential-signing", ManagedFeature::cloud},
        {"/tools/document-packs", ManagedFeature::cloud},
        {"/tools/workflows/builder", ManagedFeature::cloud},
        {"/linkery", ManagedFeature::cloud},
        {"/tools/carrowel", ManagedFeature::cloud},
        {"/transfers/import/abc?target=pdf", ManagedFeature::cloud},
        {"/tools/x/../corpus-chat", ManagedFeature::ai},
        {"/transfers", ManagedFeature::cloud},
        // A whole link is judged by its path.
        {"https://quorvel.app/tools/agents?tab=mine#top", ManagedFeature::ai},
        {"quorvel://open/linkery/abc", ManagedFeature::cloud},
        {"/tools/agentsmith", std::nullopt},
        {"/assistants", std::nullopt},
        {"/tools/studio-lite", std::nullopt},
        {"/tools/pdf-form-filler", std::nullopt},
        {"/tools/pdf", std::nullopt},
        {"/viewer", std::nullopt},
        {"1bad:route", std::nullopt},
    };
    for (const auto& [route, feature] : rows) {
        EXPECT_EQ(managedFeatureForRoute(route), feature) << route;
    }
}

}  // namespace
}  // namespace quorvel::policy
