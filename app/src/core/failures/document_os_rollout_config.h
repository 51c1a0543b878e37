#pragma once

#include <string_view>

namespace quorvel {

// How far the OS document integration (file associations, opening from the file manager) is
// rolled out in this build. The stages come in this order.
enum class DocumentOsRolloutStage { alphaDebug, beta, ga };

class DocumentOsRolloutConfig {
public:
    // The stage the build setting QUORVEL_DOCUMENT_OS_ROLLOUT_STAGE selects (see stageFor);
    // the setting is empty by default, which gives beta.
    static DocumentOsRolloutStage stage();
    static std::string_view stageLabel();

    // "beta" and "ga" (in any case) select those stages; any other text, the empty one
    // included, selects beta. The first stage is never selected by the setting.
    static DocumentOsRolloutStage stageFor(std::string_view setting);
    // "Alpha (debug)", "Beta", "General availability".
    static std::string_view stageLabel(DocumentOsRolloutStage stage);
};

}  // namespace quorvel
