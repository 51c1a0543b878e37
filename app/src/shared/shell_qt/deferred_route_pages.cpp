#include "shared/shell_qt/deferred_route_pages.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>
#include <utility>

#include "core/router/deferred_route_gate.h"
#include "core/router_qt/screen_factory_registry.h"
#include "shared/shell_qt/shell_icons.h"
#include "shared/styles_qt/qt_color.h"
#include "shared/styles_qt/qt_font.h"
#include "shared/styles_qt/theme_host.h"

namespace quorvel::shell_qt {
namespace {

constexpr int kMargin = 24;
constexpr int kIconSize = 40;
constexpr int kGap = 12;

void paintSurface(QWidget& widget) {
    QPainter painter(&widget);
    painter.fillRect(widget.rect(), toQColor(ThemeHost::themeAt(&widget).colorScheme.surface));
}

void setTextColor(QLabel& label, Argb color) {
    QPalette palette = label.palette();
    palette.setColor(QPalette::WindowText, toQColor(color));
    label.setPalette(palette);
}

}  // namespace

DeferredRouteFailurePage::DeferredRouteFailurePage(std::function<void()> retry, const Translate& translate,
                                                   QWidget* parent)
    : QWidget(parent) {
    setObjectName(QString::fromUtf8(router::kDeferredFailureScreen.data(),
                                    static_cast<int>(router::kDeferredFailureScreen.size())));
    const auto text = [&translate](std::string_view english) {
        return QString::fromStdString(translate ? translate(english) : std::string(english));
    };
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    outer->addStretch();
    auto* column = new QWidget(this);
    column->setMaximumWidth(kDeferredFailureMaxWidth);
    QSizePolicy policy = column->sizePolicy();
    policy.setHeightForWidth(true);  // the wrapped texts need their full height
    column->setSizePolicy(policy);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(kGap);

    icon_ = new QLabel(column);
    icon_->setAlignment(Qt::AlignCenter);
    layout->addWidget(icon_);

    title_ = new QLabel(text(router::kDeferredFailureTitle), column);
    title_->setObjectName(QStringLiteral("title"));
    title_->setAlignment(Qt::AlignCenter);
    title_->setWordWrap(true);
    layout->addWidget(title_);

    message_ = new QLabel(text(router::kDeferredFailureMessage), column);
    message_->setObjectName(QStringLiteral("message"));
    message_->setAlignment(Qt::AlignCenter);
    message_->setWordWrap(true);
    layout->addWidget(message_);

    auto* button = new QPushButton(text(router::kDeferredRetryLabel), column);
    button->setObjectName(QStringLiteral("action"));
    button->setAccessibleName(button->text());
    button->setFocusPolicy(Qt::StrongFocus);
    connect(button, &QPushButton::clicked, this, [retry = std::move(retry)] {
        if (retry) {
            retry();
        }
    });
    layout->addWidget(button, 0, Qt::AlignCenter);

    outer->addWidget(column, 0, Qt::AlignHCenter);
    outer->addStretch();
    applyTheme();
}

void DeferredRouteFailurePage::applyTheme() {
    const ThemeData theme = ThemeHost::themeAt(this);
    const DesignTokens tokens = ThemeHost::tokensAt(this);
    const Argb secondary = theme.colorScheme.resolvedOnSurfaceVariant();
    icon_->setPixmap(shellIconPixmap(ShellIcon::cloudOff, kIconSize, toQColor(secondary)));
    title_->setFont(toQFont(tokens.titleM()));
    setTextColor(*title_, theme.colorScheme.onSurface);
    message_->setFont(toQFont(tokens.bodyM()));
    setTextColor(*message_, secondary);
}

void DeferredRouteFailurePage::paintEvent(QPaintEvent* /*event*/) { paintSurface(*this); }

void DeferredRouteFailurePage::showEvent(QShowEvent* event) {
    applyTheme();
    QWidget::showEvent(event);
}

DeferredRouteLoadingPage::DeferredRouteLoadingPage(QWidget* parent) : QWidget(parent) {
    setObjectName(QString::fromUtf8(router::kDeferredLoadingScreen.data(),
                                    static_cast<int>(router::kDeferredLoadingScreen.size())));
}

void DeferredRouteLoadingPage::paintEvent(QPaintEvent* /*event*/) { paintSurface(*this); }

void registerDeferredRoutePages(router_qt::ScreenFactoryRegistry& registry, DeferredRouteFailurePage::Translate translate) {
    registry.add(std::string(router::kDeferredLoadingScreen),
                 [](const router::ScreenSpec&, const router_qt::ScreenActions&) -> std::unique_ptr<QWidget> {
                     return std::make_unique<DeferredRouteLoadingPage>();
                 });
    registry.add(std::string(router::kDeferredFailureScreen),
                 [translate = std::move(translate)](const router::ScreenSpec&,
                                                    const router_qt::ScreenActions& actions) -> std::unique_ptr<QWidget> {
                     return std::make_unique<DeferredRouteFailurePage>(actions.retry, translate);
                 });
}

}  // namespace quorvel::shell_qt
