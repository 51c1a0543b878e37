#pragma once

#include <QLabel>
#include <QPushButton>
#include <QString>

#include <functional>
#include <string_view>

#include "shared/cards_qt/rounded_box.h"

namespace quorvel {

// The help topic the card's help button opens.
inline constexpr std::string_view kConversionUnavailableHelpTopic = "conversionUnavailable";

// The conversion screen's notice below its options after a conversion failed or was cancelled:
// an 18 px icon beside the message, in the error colours for a failure and the neutral ones for
// a cancellation. With help offered, a compact text button ("helpCenterTroubleshoot") follows
// the message and opens the help topic kConversionUnavailableHelpTopic. Object names:
// "convert-failure" for the card, "convert-failure-help" for the button.
class FailureCard : public cards::RoundedBox {
public:
    // Opens a help topic by its name; the help centre provides it.
    using OpenHelpTopic = std::function<void(std::string_view topic)>;

    FailureCard(const QString& message, bool cancelled, bool offerHelp, OpenHelpTopic openHelpTopic,
                QWidget* parent = nullptr);

    bool cancelled() const { return cancelled_; }
    QLabel& iconLabel() const { return *icon_; }
    QLabel& messageLabel() const { return *message_; }
    // Null without help.
    QPushButton* helpButton() const { return help_; }

protected:
    void themeChanged(Brightness brightness) override;

private:
    bool cancelled_;
    QLabel* icon_;
    QLabel* message_;
    QPushButton* help_ = nullptr;
};

}  // namespace quorvel
