#pragma once

#include <QDialog>

#include <functional>
#include <memory>
#include <optional>

#include "core/async/future.h"
#include "shared/feedback/adaptive_sheet.h"

class QFrame;

namespace quorvel::feedback {

using SheetContentBuilder = std::function<std::unique_ptr<QWidget>()>;

// The modal surface of showAdaptiveSheet: a centred dialog on the desktop surface, a sheet along
// the bottom of the window below it. A child of the owner's window, so it goes with it.
class AdaptiveSheetDialog final : public QDialog {
public:
    // Height share of the window a sheet that is not scroll-controlled may take.
    static constexpr double kSheetMaxHeightShare = 9.0 / 16.0;
    static constexpr int kDragHandleWidth = 32;
    static constexpr int kDragHandleHeight = 4;

    AdaptiveSheetDialog(QWidget& owner, const SheetContentBuilder& build, const AdaptiveSheetOptions& options);

    const AdaptiveSheetPlan& plan() const { return plan_; }
    QWidget* content() const { return content_; }
    QFrame* surface() const { return surface_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void place();

    AdaptiveSheetPlan plan_;
    QFrame* surface_ = nullptr;
    QWidget* content_ = nullptr;
};

// Opens the content modally and completes with the code it was closed with (QDialog::done), or
// nothing when it was dismissed (Escape) or its owner went away first.
Future<std::optional<int>> showAdaptiveSheet(QWidget& context, Scheduler& scheduler, const SheetContentBuilder& build,
                                             const AdaptiveSheetOptions& options = {});

// Closes the sheet or dialog that holds `content` with `result`.
void closeAdaptiveSheet(QWidget& content, int result);

}  // namespace quorvel::feedback
