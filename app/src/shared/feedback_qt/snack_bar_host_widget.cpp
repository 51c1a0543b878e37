#include "shared/feedback_qt/snack_bar_host_widget.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include "shared/feedback/adaptive_sheet.h"
#include "shared/feedback/feedback_glyphs.h"
#include "shared/feedback/snack_bar_presets.h"
#include "shared/feedback_qt/feedback_texts.h"
#include "shared/icons/material_glyphs.h"
#include "shared/icons_qt/icon_font.h"
#include "shared/styles_qt/qt_color.h"
#include "shared/styles_qt/theme_host.h"

namespace quorvel::feedback {

namespace {

constexpr int kBarRadius = 4;
constexpr int kBarPadding = 14;

}  // namespace

SnackBarHostWidget::SnackBarHostWidget(Scheduler& scheduler, QWidget& window)
    : QWidget(&window), window_(&window) {
    setObjectName(QStringLiteral("snackBar"));
    setAttribute(Qt::WA_StyledBackground, true);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(kBarPadding, kBarPadding, kBarPadding, kBarPadding);
    glyph_ = new QLabel(this);
    message_ = new QLabel(this);
    message_->setWordWrap(true);
    action_ = new QPushButton(this);
    action_->setFlat(true);
    row->addWidget(glyph_);
    row->addWidget(message_, 1);
    row->addWidget(action_);
    hide();

    host_ = std::make_unique<SnackBarHost>(scheduler, [this]() -> std::optional<double> {
        if (!window_) {
            return std::nullopt;
        }
        return window_->width();
    });
    host_->setListener([this](const ShownSnackBar* bar) { render(bar); });
    connect(action_, &QPushButton::clicked, this, [this] { host_->pressAction(); });
    window.installEventFilter(this);
}

SnackBarHostWidget::~SnackBarHostWidget() = default;

SnackBarHostWidget* SnackBarHostWidget::of(QWidget* context) {
    if (context == nullptr) {
        return nullptr;
    }
    // No meta-object of its own, so findChild cannot be used.
    for (QObject* child : context->window()->children()) {
        if (auto* host = dynamic_cast<SnackBarHostWidget*>(child)) {
            return host;
        }
    }
    return nullptr;
}

bool SnackBarHostWidget::eventFilter(QObject* watched, QEvent* event) {
    if (watched == window_ && event->type() == QEvent::Resize && !isHidden()) {
        place();
    }
    return QWidget::eventFilter(watched, event);
}

void SnackBarHostWidget::render(const ShownSnackBar* bar) {
    if (bar == nullptr) {
        hide();
        return;
    }
    const Argb foreground = bar->content.foreground.value_or(kWhite);
    const QString fg = cssColor(foreground);
    setStyleSheet(QStringLiteral("#snackBar { background: %1; border-radius: %2px; } QLabel { color: %3; }")
                      .arg(cssColor(bar->background))
                      .arg(kBarRadius)
                      .arg(fg));
    if (bar->content.glyph) {
        const auto name = materialNameFor(*bar->content.glyph);
        const auto codePoint = icons::materialCodePoint(name);
        const int size = static_cast<int>(bar->content.glyphSize);
        glyph_->setFont(icons::iconFont(size));
        glyph_->setText(codePoint ? icons::iconGlyph(*codePoint) : QString());
        glyph_->setFixedSize(size, size);
        if (auto* row = qobject_cast<QHBoxLayout*>(layout())) {
            row->setSpacing(static_cast<int>(bar->content.glyphGap));
        }
        glyph_->show();
    } else {
        glyph_->hide();
    }
    const QString message = bar->content.translateMessage ? uiText(bar->content.message)
                                                          : QString::fromStdString(bar->content.message);
    message_->setText(message);
    setAccessibleName(message);
    if (bar->action) {
        const QString label = uiText(bar->action->label);
        action_->setText(label);
        action_->setAccessibleName(label);
        action_->show();
    } else {
        action_->hide();
    }
    barWidth_ = bar->width;
    place();
    show();
    raise();
}

void SnackBarHostWidget::place() {
    if (!window_) {
        return;
    }
    const int windowWidth = window_->width();
    const int width = barWidth_ ? static_cast<int>(*barWidth_) : windowWidth - 2 * kSideMargin;
    const int height = heightForWidth(width) > 0 ? heightForWidth(width) : sizeHint().height();
    setGeometry((windowWidth - width) / 2, window_->height() - height - kBottomMargin, width, height);
}

SnackBarId showAppSnackBarOn(SnackBarHostWidget& host, SnackBarContent content, SnackBarOptions options) {
    return host.host().show(std::move(content), std::move(options));
}

std::optional<SnackBarId> showAppSnackBar(QWidget* context, SnackBarContent content, SnackBarOptions options) {
    SnackBarHostWidget* host = SnackBarHostWidget::of(context);
    if (host == nullptr) {
        return std::nullopt;
    }
    return showAppSnackBarOn(*host, std::move(content), std::move(options));
}

namespace {

std::optional<SnackBarId> showRequest(QWidget* context, SnackBarRequest request) {
    return showAppSnackBar(context, std::move(request.content), std::move(request.options));
}

}  // namespace

std::optional<SnackBarId> showErrorSnackBar(QWidget* context, std::string message, Scheduler::Duration duration) {
    const ColorScheme scheme = ThemeHost::themeAt(context).colorScheme;
    return showRequest(context, errorSnackBar(std::move(message), scheme, duration));
}

std::optional<SnackBarId> showSuccessSnackBar(QWidget* context, std::string message) {
    return showRequest(context, successSnackBar(std::move(message)));
}

std::optional<SnackBarId> showInfoSnackBar(QWidget* context, std::string message) {
    const ColorScheme scheme = ThemeHost::themeAt(context).colorScheme;
    return showRequest(context, infoSnackBar(std::move(message), scheme));
}

bool isWideSurface(const QWidget* context) {
    return context != nullptr && feedback::isWideSurface(context->window()->width());
}

}  // namespace quorvel::feedback
