#include "shared/cards_qt/email_verification_banner.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "shared/cards_qt/label_style.h"
#include "shared/icons_qt/icon_font.h"
#include "shared/styles_qt/qt_color.h"
#include "shared/styles_qt/theme_host.h"

namespace quorvel::cards {

EmailVerificationBanner::EmailVerificationBanner(EmailVerificationAuth& auth, Scheduler& scheduler, bool compact,
                                                 EmailVerificationBannerModel::SnackSink snack, QWidget* parent)
    : RoundedBox(parent), auth_(auth), compact_(compact),
      model_(std::make_unique<EmailVerificationBannerModel>(auth, scheduler, std::move(snack))),
      icon_(new QLabel(this)), title_(new QLabel(this)), body_(new QLabel(this)), busy_(new QProgressBar(this)),
      button_(new QPushButton(this)) {
    auto* row = new QHBoxLayout(this);
    const int iconSize = compact_ ? 16 : 20;
    row->setContentsMargins(compact_ ? 12 : 16, compact_ ? 8 + 6 : 12, compact_ ? 12 : 16, compact_ ? 6 : 12);
    row->setSpacing(compact_ ? 8 : 12);
    icon_->setFixedSize(iconSize, iconSize);
    row->addWidget(icon_);
    auto* texts = new QVBoxLayout();
    texts->setSpacing(2);
    texts->addWidget(title_);
    texts->addWidget(body_);
    body_->setWordWrap(true);
    body_->setVisible(!compact_);
    row->addLayout(texts, 1);
    busy_->setRange(0, 0);
    busy_->setTextVisible(false);
    busy_->setFixedSize(compact_ ? 14 : 18, compact_ ? 14 : 18);
    busy_->setAccessibleName(catalogText("emailVerifyButton"));
    row->addWidget(busy_);
    row->addWidget(button_);
    connect(button_, &QPushButton::clicked, this, [this] { onAction(); });
    model_->setChangeListener([this] { render(); });
    refresh();
}

void EmailVerificationBanner::refresh() {
    const double windowWidth = window() != this ? window()->width() : 0.0;
    shown_ = EmailVerificationBannerModel::shouldShow(auth_.signedInUser(), compact_, windowWidth);
    if (shown_) {
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    } else {
        setFixedSize(0, 0);
    }
    render();
}

void EmailVerificationBanner::onAction() {
    if (model_->sent()) {
        model_->checkVerification();
    } else {
        model_->sendVerificationEmail();
    }
}

void EmailVerificationBanner::render() {
    const auto user = auth_.signedInUser();
    const bool sent = model_->sent();
    const bool sending = model_->sending();
    for (QWidget* child : {static_cast<QWidget*>(icon_), static_cast<QWidget*>(title_), static_cast<QWidget*>(button_)}) {
        child->setVisible(shown_);
    }
    body_->setVisible(shown_ && !compact_);
    busy_->setVisible(shown_ && sending && !sent);
    if (compact_) {
        title_->setText(catalogText(sent ? "emailVerifySent" : "emailVerifyTitle"));
    } else {
        title_->setText(catalogText("emailVerifyTitle"));
        body_->setText(sent ? catalogText("emailVerifySent")
                            : catalogFormat("emailVerifyPrompt", {{"email", user ? user->email : std::string()}}));
    }
    button_->setText(catalogText(sent ? "emailVerifyRefresh" : "emailVerifyButton"));
    button_->setAccessibleName(button_->text());
    button_->setEnabled(sent || !sending);
    setAccessibleName(title_->text());
    themeChanged(brightness());
}

void EmailVerificationBanner::themeChanged(Brightness) {
    const ThemeData theme = ThemeHost::themeAt(this);
    const Argb fill = theme.colorScheme.resolvedErrorContainer();
    const Argb onFill = theme.colorScheme.resolvedOnErrorContainer();
    setLook({fill, std::nullopt, compact_ ? 12.0 : 0.0, kTransparent, QMargins(0, compact_ ? 8 : 0, 0, 0)});
    const DesignTokens tokens = ThemeHost::tokensAt(this);
    TextStyle titleStyle = compact_ ? tokens.labelM() : tokens.titleM();
    if (!compact_) {
        titleStyle.weight = 700;
    }
    styleLabel(*title_, titleStyle, onFill);
    styleLabel(*body_, tokens.bodyS(), onFill);
    icon_->setPixmap(icons::iconPixmap("mail_outline", compact_ ? 16 : 20, toQColor(onFill)));
}

}  // namespace quorvel::cards
