#include "shared/feedback_qt/adaptive_sheet_dialog.h"

#include <QFrame>
#include <QScrollArea>
#include <QShowEvent>
#include <QVBoxLayout>

#include <algorithm>

#include "shared/styles_qt/qt_color.h"
#include "shared/styles_qt/theme_host.h"

namespace quorvel::feedback {

namespace {

QString cornerCss(const CornerRadii& r) {
    return QStringLiteral("border-top-left-radius: %1px; border-top-right-radius: %2px; "
                          "border-bottom-right-radius: %3px; border-bottom-left-radius: %4px;")
        .arg(r.topLeft)
        .arg(r.topRight)
        .arg(r.bottomRight)
        .arg(r.bottomLeft);
}

}  // namespace

AdaptiveSheetDialog::AdaptiveSheetDialog(QWidget& owner, const SheetContentBuilder& build,
                                         const AdaptiveSheetOptions& options)
    : QDialog(owner.window(), Qt::FramelessWindowHint | Qt::Dialog) {
    plan_ = planAdaptiveSheet(owner.window()->width(), options, ThemeHost::themeAt(&owner));
    setModal(true);
    setAttribute(Qt::WA_TranslucentBackground, true);
    setObjectName(QStringLiteral("adaptiveSheet"));

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    surface_ = new QFrame(this);
    surface_->setObjectName(QStringLiteral("adaptiveSheetSurface"));
    surface_->setStyleSheet(QStringLiteral("#adaptiveSheetSurface { background: %1; %2 }")
                                .arg(cssColor(plan_.background), cornerCss(plan_.corners)));
    outer->addWidget(surface_);

    auto* column = new QVBoxLayout(surface_);
    column->setContentsMargins(0, 0, 0, 0);
    if (plan_.showDragHandle) {
        auto* handle = new QFrame(surface_);
        handle->setObjectName(QStringLiteral("adaptiveSheetDragHandle"));
        handle->setFixedSize(kDragHandleWidth, kDragHandleHeight);
        handle->setStyleSheet(QStringLiteral("background: %1; border-radius: 2px;")
                                  .arg(cssColor(ThemeHost::themeAt(&owner).colorScheme.resolvedOnSurfaceVariant())));
        column->addSpacing(12);
        column->addWidget(handle, 0, Qt::AlignHCenter);
    }
    std::unique_ptr<QWidget> built = build ? build() : std::make_unique<QWidget>();
    content_ = built.release();  // the layout owns it from here
    content_->setParent(surface_);
    column->addWidget(content_);
    if (plan_.contentWidth) {
        content_->setFixedWidth(static_cast<int>(*plan_.contentWidth));
    }
    if (plan_.maxContentHeight) {
        content_->setMaximumHeight(static_cast<int>(*plan_.maxContentHeight));
    }
}

void AdaptiveSheetDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    place();
}

void AdaptiveSheetDialog::place() {
    QWidget* window = parentWidget();
    if (window == nullptr) {
        return;
    }
    const QRect area(window->mapToGlobal(QPoint(0, 0)), window->size());
    adjustSize();
    if (plan_.presentation == layout::SheetPresentation::centredDialog) {
        const QSize size = sizeHint().boundedTo(area.size());
        setGeometry(QRect(area.center() - QPoint(size.width() / 2, size.height() / 2), size));
        return;
    }
    const int maxHeight = plan_.scrollControlled ? area.height()
                                                 : static_cast<int>(area.height() * kSheetMaxHeightShare);
    const int height = std::min(sizeHint().height(), maxHeight);
    setGeometry(area.left(), area.bottom() + 1 - height, area.width(), height);
}

Future<std::optional<int>> showAdaptiveSheet(QWidget& context, Scheduler& scheduler, const SheetContentBuilder& build,
                                             const AdaptiveSheetOptions& options) {
    auto promise = std::make_shared<Promise<std::optional<int>>>(scheduler);
    auto* dialog = new AdaptiveSheetDialog(context, build, options);  // owned by the window
    dialog->setAttribute(Qt::WA_DeleteOnClose, true);
    QObject::connect(dialog, &QDialog::finished, dialog, [promise, dialog](int result) {
        promise->trySetValue(dialog->property("quorvelSheetClosed").toBool() ? std::optional<int>(result)
                                                                             : std::nullopt);
    });
    QObject::connect(dialog, &QObject::destroyed, [promise] { promise->trySetValue(std::nullopt); });
    dialog->open();
    return promise->future();
}

void closeAdaptiveSheet(QWidget& content, int result) {
    for (QWidget* w = &content; w != nullptr; w = w->parentWidget()) {
        if (auto* dialog = dynamic_cast<AdaptiveSheetDialog*>(w)) {
            dialog->setProperty("quorvelSheetClosed", true);
            dialog->done(result);
            return;
        }
    }
}

}  // namespace quorvel::feedback
