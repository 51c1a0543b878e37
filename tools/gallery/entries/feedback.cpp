// Gallery entries of the feedback controls: the three snack bar presets and one with an action,
// both adaptive sheet forms, the unsaved-changes question and the review prompt's steps.
#include <QLabel>
#include <QToolButton>

#include <memory>

#include "core/async/manual_scheduler.h"
#include "gallery/gallery_registry.h"
#include "shared/feedback_qt/adaptive_sheet_dialog.h"
#include "shared/feedback_qt/review_prompt_dialog.h"
#include "shared/feedback_qt/snack_bar_host_widget.h"
#include "shared/feedback_qt/unsaved_changes_dialog.h"

namespace quorvel {
namespace {

using namespace feedback;

// Time never moves in the gallery, so snack bars stay up and prompts never hear back.
ManualScheduler& galleryScheduler() {
    static ManualScheduler scheduler;
    return scheduler;
}

constexpr int kSnackBarStageHeight = 120;

template <class Show>
std::unique_ptr<QWidget> snackBarStage(Show show) {
    auto stage = std::make_unique<QWidget>();
    stage->setMinimumHeight(kSnackBarStageHeight);
    new SnackBarHostWidget(galleryScheduler(), *stage);  // owned by the stage
    show(stage.get());
    return stage;
}

const GalleryRegistrar kErrorSnackBar{"feedback_snack_bar_error", [] {
    return snackBarStage([](QWidget* stage) { showErrorSnackBar(stage, "The file could not be saved."); });
}};

const GalleryRegistrar kSuccessSnackBar{"feedback_snack_bar_success", [] {
    return snackBarStage([](QWidget* stage) { showSuccessSnackBar(stage, "Saved"); });
}};

const GalleryRegistrar kInfoSnackBar{"feedback_snack_bar_info", [] {
    return snackBarStage([](QWidget* stage) { showInfoSnackBar(stage, "Sync is paused"); });
}};

const GalleryRegistrar kActionSnackBar{"feedback_snack_bar_action", [] {
    return snackBarStage([](QWidget* stage) {
        SnackBarContent content;
        content.message = "Document deleted";
        SnackBarOptions options;
        options.action = SnackBarAction{"Undo", {}};
        showAppSnackBar(stage, content, std::move(options));
    });
}};

std::unique_ptr<QWidget> sheetAt(int windowWidth) {
    QWidget owner;
    owner.resize(windowWidth, 800);
    AdaptiveSheetOptions options;
    options.showDragHandle = true;
    auto* sheet = new AdaptiveSheetDialog(owner, [] {
        auto label = std::make_unique<QLabel>("Sheet content");
        label->setMinimumHeight(120);
        label->setAlignment(Qt::AlignCenter);
        return label;
    }, options);
    sheet->setParent(nullptr);  // shown inline, not over the owner
    return std::unique_ptr<QWidget>(sheet);
}

const GalleryRegistrar kSheetDialog{"feedback_adaptive_sheet_dialog", [] { return sheetAt(1000); },
                                    GalleryWidthMode::fixed};
const GalleryRegistrar kSheetBottom{"feedback_adaptive_sheet_bottom", [] { return sheetAt(600); },
                                    GalleryWidthMode::fixed};

const GalleryRegistrar kUnsavedChanges{"feedback_unsaved_changes", [] {
    return std::make_unique<UnsavedChangesDialog>(nullptr, "spreadsheet");
}, GalleryWidthMode::fixed};

ReviewPrompt::Inputs reviewInputs(int rating) {
    ReviewPrompt::Inputs inputs;
    inputs.choices = {ReviewChoice::appStore, ReviewChoice::googlePlay};
    inputs.initialRating = rating;
    inputs.onRating = [](int) { return makeReadyFuture(galleryScheduler()); };
    return inputs;
}

const GalleryRegistrar kReviewAsk{"feedback_review_prompt_ask", [] {
    return std::make_unique<ReviewPromptDialog>(nullptr, reviewInputs(0));
}};

const GalleryRegistrar kReviewThanks{"feedback_review_prompt_thanks", [] {
    auto dialog = std::make_unique<ReviewPromptDialog>(nullptr, reviewInputs(0));
    dialog->prompt().chooseStar(5);
    return dialog;
}};

const GalleryRegistrar kReviewFeedback{"feedback_review_prompt_feedback", [] {
    auto dialog = std::make_unique<ReviewPromptDialog>(nullptr, reviewInputs(0));
    dialog->prompt().chooseStar(2);
    return dialog;
}};

}  // namespace
}  // namespace quorvel
