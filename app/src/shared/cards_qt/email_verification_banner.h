#pragma once

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <memory>

#include "shared/cards/email_verification_banner_model.h"
#include "shared/cards_qt/rounded_box.h"

namespace quorvel::cards {

// Asks a signed-in user with an unverified address to verify it: the full banner on narrow
// windows, or the compact chip. Hidden (zero size) whenever the model says it does not show.
// The host calls refresh() when the auth state changes.
class EmailVerificationBanner : public RoundedBox {
public:
    EmailVerificationBanner(EmailVerificationAuth& auth, Scheduler& scheduler, bool compact,
                            EmailVerificationBannerModel::SnackSink snack, QWidget* parent = nullptr);

    void refresh();
    bool isShown() const { return shown_; }
    const EmailVerificationBannerModel& model() const { return *model_; }

    QLabel& titleLabel() const { return *title_; }
    QLabel& bodyLabel() const { return *body_; }
    QPushButton& actionButton() const { return *button_; }

protected:
    void themeChanged(Brightness brightness) override;

private:
    void onAction();
    void render();

    EmailVerificationAuth& auth_;
    bool compact_;
    std::unique_ptr<EmailVerificationBannerModel> model_;
    bool shown_ = false;
    QLabel* icon_;
    QLabel* title_;
    QLabel* body_;
    QProgressBar* busy_;
    QPushButton* button_;
};

}  // namespace quorvel::cards
