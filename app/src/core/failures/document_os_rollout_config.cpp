#include "core/failures/document_os_rollout_config.h"

#include "text/ascii_case.h"

#ifndef QUORVEL_DOCUMENT_OS_ROLLOUT_STAGE
#define QUORVEL_DOCUMENT_OS_ROLLOUT_STAGE ""
#endif

namespace quorvel {

namespace {

constexpr std::string_view kBuildSetting = QUORVEL_DOCUMENT_OS_ROLLOUT_STAGE;

}  // namespace

DocumentOsRolloutStage DocumentOsRolloutConfig::stage() { return stageFor(kBuildSetting); }

std::string_view DocumentOsRolloutConfig::stageLabel() { return stageLabel(stage()); }

DocumentOsRolloutStage DocumentOsRolloutConfig::stageFor(std::string_view setting) {
    const std::string lower = text::asciiLower(setting);
    if (lower == "ga") {
        return DocumentOsRolloutStage::ga;
    }
    return DocumentOsRolloutStage::beta;
}

std::string_view DocumentOsRolloutConfig::stageLabel(DocumentOsRolloutStage stage) {
    switch (stage) {
        case DocumentOsRolloutStage::alphaDebug:
            return "Alpha (debug)";
        case DocumentOsRolloutStage::beta:
            return "Beta";
        case DocumentOsRolloutStage::ga:
            return "General availability";
    }
    return "Beta";
}

}  // namespace quorvel
