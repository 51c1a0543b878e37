#include "core/router_qt/screen_factory_registry.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/router/deferred_route_gate.h"
#include "core/router/router_screens.h"

namespace quorvel::router_qt {
namespace {

QString qText(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

std::string parameterOf(const router::ScreenSpec& screen, std::string_view name) {
    for (const auto& [key, value] : screen.parameters) {
        if (key == name) {
            return value;
        }
    }
    return {};
}

std::unique_ptr<QWidget> blankPage(const router::ScreenSpec& screen) {
    auto widget = std::make_unique<QWidget>();
    widget->setObjectName(qText(screen.screen));
    return widget;
}

// Title, message and one button, centred: the unavailable page and the failure page share it.
std::unique_ptr<QWidget> messagePage(const router::ScreenSpec& screen, const std::string& buttonText,
                                     std::function<void()> onPressed) {
    auto widget = blankPage(screen);
    auto* layout = new QVBoxLayout(widget.get());  // owned by the widget
    layout->addStretch();
    auto* title = new QLabel(qText(parameterOf(screen, "title")));
    title->setObjectName(QStringLiteral("title"));
    title->setAlignment(Qt::AlignCenter);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    layout->addWidget(title);
    auto* message = new QLabel(qText(parameterOf(screen, "message")));
    message->setObjectName(QStringLiteral("message"));
    message->setAlignment(Qt::AlignCenter);
    message->setWordWrap(true);
    layout->addWidget(message);
    auto* button = new QPushButton(qText(buttonText));
    button->setObjectName(QStringLiteral("action"));
    QObject::connect(button, &QPushButton::clicked, widget.get(), [onPressed = std::move(onPressed)] {
        if (onPressed) {
            onPressed();
        }
    });
    layout->addWidget(button, 0, Qt::AlignCenter);
    layout->addStretch();
    return widget;
}

}  // namespace

ScreenFactoryRegistry ScreenFactoryRegistry::withRouterScreens(Translate translate) {
    if (!translate) {
        translate = [](std::string_view english) { return std::string(english); };
    }
    ScreenFactoryRegistry registry;
    registry.add(std::string(router::kWebUnavailableScreen), [translate](const router::ScreenSpec& screen,
                                                                         const ScreenActions& actions) {
        return messagePage(screen, translate("Back to Home"), [replace = actions.replace] {
            if (replace) {
                replace(std::string(router::kBackToHomeLocation));
            }
        });
    });
    registry.add(std::string(router::kDeferredLoadingScreen),
                 [](const router::ScreenSpec& screen, const ScreenActions&) { return blankPage(screen); });
    registry.add(std::string(router::kDeferredFailureScreen), [translate](const router::ScreenSpec& screen,
                                                                          const ScreenActions& actions) {
        router::ScreenSpec translated = screen;
        for (auto& parameter : translated.parameters) {
            parameter.second = translate(parameter.second);
        }
        return messagePage(translated, parameterOf(translated, "action"), actions.retry);
    });
    return registry;
}

void ScreenFactoryRegistry::add(std::string screen, Factory factory) {
    factories_[std::move(screen)] = std::move(factory);
}

bool ScreenFactoryRegistry::has(std::string_view screen) const {
    return factories_.find(screen) != factories_.end();
}

std::unique_ptr<QWidget> ScreenFactoryRegistry::create(const router::ScreenSpec& screen, const ScreenActions& actions) const {
    const auto found = factories_.find(std::string_view(screen.screen));
    if (found == factories_.end()) {
        return placeholder(screen);
    }
    return found->second(screen, actions);
}

std::unique_ptr<QWidget> ScreenFactoryRegistry::placeholder(const router::ScreenSpec& screen) {
    auto widget = blankPage(screen);
    auto* layout = new QVBoxLayout(widget.get());  // owned by the widget
    QString text = qText(screen.screen);
    for (const auto& [name, value] : screen.parameters) {
        text += QStringLiteral("\n") + qText(name) + QStringLiteral(": ") + qText(value);
    }
    for (const auto& wrapper : screen.wrappers) {
        text += QStringLiteral("\n[") + qText(wrapper) + QStringLiteral("]");
    }
    auto* label = new QLabel(text);
    label->setObjectName(QStringLiteral("placeholder"));
    label->setAlignment(Qt::AlignCenter);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(label);
    return widget;
}

}  // namespace quorvel::router_qt
