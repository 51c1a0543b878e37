#include "core/failures/document_os_rollout_config.h"

#include <gtest/gtest.h>

#include <vector>

namespace quorvel {
namespace {

TEST(DocumentOsRolloutConfigTest, BuildSettingSelectsTheStage) {
    using Stage = DocumentOsRolloutStage;
    const std::vector<std::pair<const char*, Stage>> rows{
        {"beta", Stage::beta}, {"GA", Stage::ga},    {"ga", Stage::ga},          {"", Stage::beta},
        {"alpha", Stage::beta}, {" ga", Stage::beta}, {"general", Stage::beta},
    };
    for (const auto& [setting, stage] : rows) {
        EXPECT_EQ(DocumentOsRolloutConfig::stageFor(setting), stage) << setting;
    }
}

TEST(DocumentOsRolloutConfigTest, LabelsAndThisBuildsStage) {
    EXPECT_EQ(DocumentOsRolloutConfig::stageLabel(DocumentOsRolloutStage::alphaDebug), "Alpha (debug)");
    EXPECT_EQ(DocumentOsRolloutConfig::stageLabel(DocumentOsRolloutStage::ga), "General availability");
    // The default build leaves the setting empty.
    EXPECT_EQ(DocumentOsRolloutConfig::stageLabel(), "Beta");
}

}  // namespace
}  // namespace quorvel
