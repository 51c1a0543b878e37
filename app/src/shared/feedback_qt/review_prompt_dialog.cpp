#include "shared/feedback_qt/review_prompt_dialog.h"

#include <QFile>
#include <QFrame>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

#include "shared/feedback/feedback_glyphs.h"
#include "shared/feedback_qt/feedback_texts.h"
#include "shared/icons/material_glyphs.h"
#include "shared/icons_qt/icon_font.h"
#include "shared/styles_qt/qt_color.h"

namespace quorvel::feedback {

namespace {

constexpr int kCardRadius = 28;
constexpr const char* kLogoPath = "assets/images/quorvel_logo.png";

QString glyphText(char32_t lucide) {
    const auto codePoint = icons::materialCodePoint(materialNameFor(lucide));
    return codePoint ? icons::iconGlyph(*codePoint) : QString();
}

// The white card with its light gradient, two soft blue circles and, when wide, floating badges.
class ReviewCard final : public QWidget {
public:
    explicit ReviewCard(QWidget* parent) : QWidget(parent) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing, true);
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()), kCardRadius, kCardRadius);
        painter.setClipPath(shape);
        QLinearGradient gradient(rect().topLeft(), rect().bottomRight());
        gradient.setColorAt(0, QColor(0xFF, 0xFF, 0xFF));
        gradient.setColorAt(1, QColor(0xEE, 0xF4, 0xFF));
        painter.fillPath(shape, gradient);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0x0B, 0x5C, 0xFF, 18));
        painter.drawEllipse(QPointF(width() * 0.05, height() * 0.1), 120, 120);
        painter.drawEllipse(QPointF(width() * 0.95, height() * 0.9), 150, 150);
        if (width() >= ReviewPromptDialog::kWideColumnBreak) {
            drawBadge(painter, QRectF(32, 120, 48, 48), -12, glyphText(kLucideHeart), QColor(0xE1, 0x1D, 0x48));
            drawBadge(painter, QRectF(width() - 96, 150, 64, 32), 10, glyphText(kLucideStarFilled),
                      toQColor(ReviewPromptDialog::kAccentBlue));
        }
    }

private:
    static void drawBadge(QPainter& painter, const QRectF& box, qreal angle, const QString& glyph,
                          const QColor& color) {
        painter.save();
        painter.translate(box.center());
        painter.rotate(angle);
        const QRectF local(-box.width() / 2, -box.height() / 2, box.width(), box.height());
        painter.setBrush(QColor(0xFF, 0xFF, 0xFF));
        painter.setPen(QColor(0x0B, 0x5C, 0xFF, 30));
        painter.drawRoundedRect(local, 10, 10);
        painter.setFont(icons::iconFont(static_cast<int>(box.height() * 0.55)));
        painter.setPen(color);
        painter.drawText(local, Qt::AlignCenter, glyph);
        painter.restore();
    }
};

QString pillStyle(Argb fill, Argb text) {
    return QStringLiteral("QPushButton { background: %1; color: %2; border: none; border-radius: %3px; "
                          "font-weight: 600; padding: 0 24px; } QPushButton:focus { border: 2px solid %4; }")
        .arg(cssColor(fill), cssColor(text))
        .arg(ReviewPromptDialog::kButtonMinHeight / 2)
        .arg(cssColor(ReviewPromptDialog::kAccentBlue));
}

}  // namespace

ReviewPromptDialog::ReviewPromptDialog(QWidget* parent, ReviewPrompt::Inputs inputs)
    : QDialog(parent, Qt::FramelessWindowHint | Qt::Dialog) {
    setModal(true);
    setAttribute(Qt::WA_TranslucentBackground, true);
    setAccessibleName(uiText("Enjoying Quorvel?"));
    prompt_ = std::make_unique<ReviewPrompt>(std::move(inputs), [this](std::optional<ReviewExit> exit) {
        exit_ = exit;
        if (exit) {
            done(QDialog::Accepted);
        } else {
            QDialog::reject();
        }
    });

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(kSideInset, kVerticalInset, kSideInset, kVerticalInset);
    card_ = new ReviewCard(this);
    auto* shadow = new QGraphicsDropShadowEffect(card_);
    shadow->setBlurRadius(40);
    shadow->setOffset(0, 12);
    shadow->setColor(QColor(0x0B, 0x5C, 0xFF, 40));
    card_->setGraphicsEffect(shadow);
    outer->addWidget(card_);

    auto* cardLayout = new QVBoxLayout(card_);
    cardLayout->setContentsMargins(0, 0, 0, 0);
    scroll_ = new QScrollArea(card_);
    auto* scroll = scroll_;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
    cardLayout->addWidget(scroll);

    auto* inner = new QWidget();
    column_ = new QVBoxLayout(inner);
    column_->setAlignment(Qt::AlignHCenter);
    scroll->setWidget(inner);

    // Brand mark.
    auto* logo = new QLabel(inner);
    logo->setFixedSize(kLogoSize, kLogoSize);
    if (QFile::exists(QString::fromLatin1(kLogoPath))) {
        logo->setPixmap(QPixmap(QString::fromLatin1(kLogoPath))
                            .scaled(kLogoSize, kLogoSize, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    }
    column_->addWidget(logo, 0, Qt::AlignHCenter);
    auto* wordMark = new QLabel(QStringLiteral("<span style='color:%1'>Quor</span><span style='color:%2'>vel</span>")
                                    .arg(cssColor(kDarkNavy), cssColor(kAccentBlue)),
                                inner);
    QFont markFont = wordMark->font();
    markFont.setPointSize(28);
    markFont.setWeight(QFont::Black);
    wordMark->setFont(markFont);
    column_->addWidget(wordMark, 0, Qt::AlignHCenter);

    title_ = new QLabel(inner);
    title_->setWordWrap(true);
    title_->setAlignment(Qt::AlignCenter);
    QFont titleFont = title_->font();
    titleFont.setPointSize(20);
    titleFont.setBold(true);
    title_->setFont(titleFont);
    title_->setStyleSheet(QStringLiteral("color: %1;").arg(cssColor(kDarkNavy)));
    column_->addWidget(title_);

    body_ = new QLabel(inner);
    body_->setWordWrap(true);
    body_->setAlignment(Qt::AlignCenter);
    body_->setMaximumWidth(kBodyMaxWidth);
    column_->addWidget(body_, 0, Qt::AlignHCenter);

    auto* divider = new QFrame(inner);
    divider->setFrameShape(QFrame::HLine);
    divider->setStyleSheet(QStringLiteral("color: #E3E8F0;"));
    column_->addWidget(divider);

    auto* starRow = new QHBoxLayout();
    starRow->setAlignment(Qt::AlignHCenter);
    for (int star = 1; star <= kReviewMaxStars; ++star) {
        auto* button = new QToolButton(inner);
        button->setObjectName(QString::fromStdString(reviewStarKey(star)));
        button->setAutoRaise(true);
        button->setFocusPolicy(Qt::StrongFocus);
        button->setMinimumSize(kStarSize / 2, kStarSize / 2);
        button->setMaximumSize(kStarSize + 8, kStarSize + 8);
        button->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        // A style sheet overrides setFont, so the icon font goes in it.
        button->setStyleSheet(QStringLiteral("QToolButton { color: %1; border: none; font-family: '%2'; font-size: %3px; }")
                                  .arg(cssColor(kAccentBlue), icons::iconFontFamily())
                                  .arg(kStarSize));
        const QString tip = catalogPlural(kReviewStarTooltipKey, star);
        button->setToolTip(tip);
        button->setAccessibleName(tip);
        connect(button, &QToolButton::clicked, this, [this, star] { prompt_->chooseStar(star); });
        starRow->addWidget(button);
        stars_.at(static_cast<std::size_t>(star - 1)) = button;
    }
    column_->addLayout(starRow);

    linkFailed_ = new QLabel(catalogText(kReviewLinkFailedKey), inner);
    linkFailed_->setWordWrap(true);
    linkFailed_->setAlignment(Qt::AlignCenter);
    linkFailed_->setStyleSheet(QStringLiteral("color: %1;").arg(cssColor(kLinkFailedRed)));
    column_->addWidget(linkFailed_);

    actionsBox_ = new QWidget(inner);
    auto* actionsLayout = new QVBoxLayout(actionsBox_);
    actionsLayout->setContentsMargins(0, 0, 0, 0);
    actionsLayout->setSpacing(kChoiceGap);
    column_->addWidget(actionsBox_);

    close_ = new QToolButton(card_);
    close_->setObjectName(QStringLiteral("appReview.close"));
    close_->setFixedSize(kCloseButtonSize, kCloseButtonSize);
    close_->setText(glyphText(kLucideClose));
    close_->setAccessibleName(uiText("Close"));
    close_->setFocusPolicy(Qt::StrongFocus);
    close_->setStyleSheet(QStringLiteral("QToolButton { background: white; color: %1; border: none; border-radius: %2px; "
                                         "font-family: '%3'; font-size: 20px; }")
                              .arg(cssColor(kDarkNavy))
                              .arg(kCloseButtonSize / 2)
                              .arg(icons::iconFontFamily()));
    connect(close_, &QToolButton::clicked, this, [this] { prompt_->pressClose(); });

    setMaximumWidth(kMaxWidth + 2 * kSideInset);
    prompt_->setChangeListener([this] { refresh(); });
    shownStep_ = prompt_->step();
    refresh();
    rebuildActions();
    applyWidth();
    fitContent();
}

ReviewPromptDialog::~ReviewPromptDialog() = default;

void ReviewPromptDialog::reject() {
    // Escape: no exit, which the service reads as "later".
    if (prompt_->isShown()) {
        prompt_->dismiss();
    } else {
        QDialog::reject();
    }
}

void ReviewPromptDialog::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    applyWidth();
}

void ReviewPromptDialog::applyWidth() {
    const int side = card_->width() < kWideColumnBreak ? kNarrowSideMargin : kSideMargin;
    column_->setContentsMargins(side, kTopMargin, side, kBottomMargin);
    close_->move(card_->width() - kCloseButtonSize - 12, 12);
    close_->raise();
}

void ReviewPromptDialog::fitContent() {
    // The card grows with its column up to a cap, then the column scrolls.
    QWidget* inner = scroll_->widget();
    const int width = std::max(scroll_->viewport()->width(), kWideColumnBreak);
    const int wanted = inner->layout()->hasHeightForWidth() ? inner->layout()->heightForWidth(width)
                                                              : inner->sizeHint().height();
    scroll_->setMinimumHeight(std::min(wanted, kMaxColumnHeight));
}

void ReviewPromptDialog::refresh() {
    const ReviewStep step = prompt_->step();
    title_->setText(reviewText(reviewTitle(step)));
    body_->setText(reviewText(reviewBody(step)));
    for (int star = 1; star <= kReviewMaxStars; ++star) {
        starButton(star)->setText(glyphText(star <= prompt_->rating() ? kLucideStarFilled : kLucideStar));
    }
    linkFailed_->setVisible(prompt_->linkFailed());
    if (step != shownStep_) {
        shownStep_ = step;
        rebuildActions();
    }
    fitContent();
}

void ReviewPromptDialog::rebuildActions() {
    for (QPushButton* button : actionButtons_) {
        button->hide();  // gone from the layout now, deleted once its click has returned
        actionsBox_->layout()->removeWidget(button);
        button->deleteLater();
    }
    actionButtons_.clear();
    auto* box = static_cast<QVBoxLayout*>(actionsBox_->layout());
    for (const ReviewAction& action : prompt_->actions()) {
        auto* button = new QPushButton(reviewText(action.label), actionsBox_);
        button->setObjectName(QString::fromStdString(action.key));
        button->setAccessibleName(button->text());
        button->setFocusPolicy(Qt::StrongFocus);
        button->setAutoDefault(false);
        switch (action.style) {
            case ReviewButtonStyle::primary:
                button->setMinimumHeight(kButtonMinHeight);
                button->setStyleSheet(pillStyle(kAccentBlue, kWhite));
                box->addWidget(button);
                break;
            case ReviewButtonStyle::secondary:
                button->setMinimumHeight(kButtonMinHeight);
                button->setStyleSheet(pillStyle(kSecondaryFill, kDarkNavy));
                box->addWidget(button);
                break;
            case ReviewButtonStyle::text:
                button->setFlat(true);
                button->setStyleSheet(QStringLiteral("QPushButton { color: %1; border: none; padding: 8px; }")
                                          .arg(cssColor(kDarkNavy)));
                if (action.blockIcon) {
                    button->setIcon(icons::makeIcon(materialNameFor(kLucideBan), 18, toQColor(kDarkNavy)));
                }
                box->addWidget(button, 0, Qt::AlignHCenter);
                break;
        }
        connect(button, &QPushButton::clicked, this, [this, action] { prompt_->press(action); });
        actionButtons_.push_back(button);
    }
    QWidget* previous = close_;
    for (QToolButton* star : stars_) {
        setTabOrder(previous, star);
        previous = star;
    }
    for (QPushButton* button : actionButtons_) {
        setTabOrder(previous, button);
        previous = button;
    }
}

Future<std::optional<ReviewExit>> showReviewPrompt(QWidget& context, Scheduler& scheduler,
                                                   ReviewPrompt::Inputs inputs) {
    auto promise = std::make_shared<Promise<std::optional<ReviewExit>>>(scheduler);
    auto* dialog = new ReviewPromptDialog(context.window(), std::move(inputs));  // owned by the window
    dialog->setAttribute(Qt::WA_DeleteOnClose, true);
    QObject::connect(dialog, &QDialog::finished, dialog, [promise, dialog](int) { promise->trySetValue(dialog->exit()); });
    QObject::connect(dialog, &QObject::destroyed, [promise] { promise->trySetValue(std::nullopt); });
    dialog->open();
    return promise->future();
}

}  // namespace quorvel::feedback
