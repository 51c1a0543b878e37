#include "features/documents/presentation/widgets/document_text_tab.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QClipboard>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextEdit>
#include <QVBoxLayout>

#include <exception>
#include <string_view>
#include <utility>

#include "core/failures/swallowed_failure.h"
#include "l10n/app_localizations.h"
#include "shared/styles/app_theme.h"
#include "shared/styles/design_tokens.h"
#include "shared/styles_qt/qt_font.h"
#include "shared/styles_qt/theme_host.h"
#include "shared/widgets_qt/loading_indicators.h"

namespace quorvel::documents {
namespace {

constexpr TextDensity kDensities[] = {TextDensity::compact, TextDensity::comfortable, TextDensity::reader,
                                      TextDensity::reflow};

constexpr const char* kNoTextExtracted = "No text extracted";
constexpr const char* kTextNotDetected = "Text could not be detected in this document";
constexpr const char* kExtracting = "Extracting...";
constexpr const char* kExtractPdfText = "Extract PDF Text";
constexpr const char* kLowQualityNotice = "Parts of this text may be missing or misread.";
constexpr const char* kReview = "Review";
constexpr const char* kReadOnline = "Read online";
constexpr const char* kReadingOnline = "Reading online…";
constexpr const char* kReadOnlineFailed = "The online reader could not read the missing parts.";
constexpr const char* kCopy = "Copy";
constexpr const char* kReadAloud = "Read aloud";
constexpr const char* kStop = "Stop";
constexpr int kSpinnerDiameter = 16;
constexpr double kSpinnerLine = 2.0;

constexpr std::string_view kPictureReadingFailedWarning = "Reading a picture document failed";
constexpr std::string_view kPdfExtractionFailedWarning = "PDF text extraction failed";

std::string trimmedText(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t\r\n\f\v");
    if (first == std::string_view::npos) {
        return {};
    }
    const std::size_t last = text.find_last_not_of(" \t\r\n\f\v");
    return std::string(text.substr(first, last - first + 1));
}

// The outcome's message from the catalog, its English text where the catalog lacks it.
std::optional<std::string> outcomeMessage(ImageTextOutcome outcome) {
    return imageTextOutcomeMessage(outcome, [](std::string_view key) -> std::optional<std::string> {
        const AppLocalizations& catalog = currentAppLocalizations();
        return catalog.has(key) ? std::optional<std::string>(catalog.text(key)) : std::nullopt;
    });
}

const WallClock& systemClock() {
    static const SystemWallClock clock;
    return clock;
}

}  // namespace

TextDensityStyle textDensityStyle(TextDensity density) {
    switch (density) {
    case TextDensity::compact:
        return {"Compact", TextDensityFace::bodyMedium, 1.45, std::nullopt};
    case TextDensity::comfortable:
        return {"Comfort", TextDensityFace::bodyLarge, 1.7, std::nullopt};
    case TextDensity::reader:
        return {"Reader", TextDensityFace::titleMedium, 1.85, 760};
    case TextDensity::reflow:
        return {"Reflow", TextDensityFace::titleMedium, 1.9, 720};
    }
    return {"Comfort", TextDensityFace::bodyLarge, 1.7, std::nullopt};
}

DocumentTextTab::DocumentTextTab(Document document, DocumentTextTabServices services, QWidget* parent)
    : QWidget(parent), document_(std::move(document)), services_(std::move(services)) {
    picture_ = isImageDocument(document_);
    auto* root = new QVBoxLayout(this);

    // The text and its controls.
    textPanel_ = new QWidget(this);
    auto* textLayout = new QVBoxLayout(textPanel_);
    textLayout->setContentsMargins(0, 0, 0, 0);

    notice_ = new QFrame(textPanel_);
    notice_->setFrameShape(QFrame::StyledPanel);
    auto* noticeLayout = new QHBoxLayout(notice_);
    noticeText_ = new QLabel(notice_);
    noticeText_->setWordWrap(true);
    reviewButton_ = new QPushButton(QString::fromUtf8(kReview), notice_);
    readOnlineButton_ = new QPushButton(QString::fromUtf8(kReadOnline), notice_);
    noticeLayout->addWidget(noticeText_, 1);
    noticeLayout->addWidget(reviewButton_);
    noticeLayout->addWidget(readOnlineButton_);
    connect(reviewButton_, &QPushButton::clicked, this, [this] {
        if (services_.reviewOcr) {
            services_.reviewOcr(document_);
        }
    });
    connect(readOnlineButton_, &QPushButton::clicked, this, [this] { readUnreadOnline(); });
    textLayout->addWidget(notice_);

    auto* controls = new QHBoxLayout();
    copyButton_ = new QPushButton(QString::fromUtf8(kCopy), textPanel_);
    connect(copyButton_, &QPushButton::clicked, this, [this] { copyText(); });
    controls->addWidget(copyButton_);
    // No speech output in this build: reading aloud is not offered.
    readAloudButton_ = new QPushButton(QString::fromUtf8(kReadAloud), textPanel_);
    stopButton_ = new QPushButton(QString::fromUtf8(kStop), textPanel_);
    readAloudButton_->setVisible(false);
    stopButton_->setVisible(false);
    readAloudButton_->setEnabled(false);
    stopButton_->setEnabled(false);
    controls->addWidget(readAloudButton_);
    controls->addWidget(stopButton_);
    densityChips_ = new QButtonGroup(this);
    densityChips_->setExclusive(true);
    for (const TextDensity density : kDensities) {
        auto* chip = new QPushButton(QString::fromUtf8(textDensityStyle(density).chipLabel), textPanel_);
        chip->setCheckable(true);
        densityChips_->addButton(chip, static_cast<int>(density));
        controls->addWidget(chip);
    }
    connect(densityChips_, &QButtonGroup::idClicked, this,
            [this](int id) { setDensity(static_cast<TextDensity>(id)); });
    controls->addStretch(1);
    textLayout->addLayout(controls);

    auto* centred = new QHBoxLayout();
    textBox_ = new QTextEdit(textPanel_);
    textBox_->setReadOnly(true);
    textBox_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    centred->addStretch(0);
    centred->addWidget(textBox_, 1);
    centred->addStretch(0);
    textLayout->addLayout(centred, 1);
    root->addWidget(textPanel_, 1);

    // Nothing to show yet.
    emptyPanel_ = new QWidget(this);
    auto* emptyLayout = new QVBoxLayout(emptyPanel_);
    emptyLayout->addStretch(1);
    auto* noText = new QLabel(QString::fromUtf8(kNoTextExtracted), emptyPanel_);
    noText->setAlignment(Qt::AlignCenter);
    emptyLayout->addWidget(noText);
    stateLine_ = new QLabel(emptyPanel_);
    stateLine_->setAlignment(Qt::AlignCenter);
    stateLine_->setWordWrap(true);
    if (picture_) {
        stateLine_->setObjectName(QString::fromUtf8(kPictureStateKey));
    }
    emptyLayout->addWidget(stateLine_);
    auto* buttonRow = new QHBoxLayout();
    buttonRow->addStretch(1);
    spinner_ = new widgets::CircularProgress(kSpinnerDiameter, kSpinnerLine, emptyPanel_);
    buttonRow->addWidget(spinner_);
    extractButton_ = new QPushButton(emptyPanel_);
    extractButton_->setObjectName(QString::fromUtf8(kExtractButtonKey));
    connect(extractButton_, &QPushButton::clicked, this, [this] { extractReflowText(); });
    buttonRow->addWidget(extractButton_);
    buttonRow->addStretch(1);
    emptyLayout->addLayout(buttonRow);
    emptyLayout->addStretch(1);
    root->addWidget(emptyPanel_, 1);

    render();
    const bool rawTextBlank = trimmedText(document_.rawText.value_or("")).empty();
    const bool hasPrimaryPath = !trimmedText(document_.pdfPath.value_or("")).empty();
    if (rawTextBlank && hasPrimaryPath && !picture_) {
        extractReflowText();
    }
}

DocumentTextTab::~DocumentTextTab() { *alive_ = false; }

QString DocumentTextTab::shownText() const {
    if (extractedText_ && !extractedText_->empty()) {
        return QString::fromStdString(*extractedText_);
    }
    return QString::fromStdString(document_.rawText.value_or(""));
}

void DocumentTextTab::setDensity(TextDensity density) {
    density_ = density;
    render();
}

void DocumentTextTab::copyText() {
    QGuiApplication::clipboard()->setText(shownText());
    emit snackBarRequested(QString::fromUtf8(kCopiedMessage));
}

void DocumentTextTab::extractReflowText() {
    if (picture_) {
        readPictureText();
        return;
    }
    if (extracting_) {
        return;
    }
    extracting_ = true;
    const std::string path = trimmedText(document_.pdfPath.value_or(""));
    if (path.empty() || !services_.extractPdfText || services_.scheduler == nullptr) {
        extracting_ = false;
        render();
        return;
    }
    render();
    Future<std::string> extraction;
    try {
        extraction = services_.extractPdfText(path);
    } catch (...) {
        extraction = makeFailedFuture<std::string>(*services_.scheduler, std::current_exception());
    }
    AppLogger& logger = services_.logger != nullptr ? *services_.logger : AppLogger::shared();
    extraction.onComplete([this, alive = alive_, &logger](const Outcome<std::string>& outcome) {
        if (!*alive) {
            return;
        }
        extracting_ = false;
        if (outcome.ok()) {
            std::string text = trimmedText(outcome.value());
            if (!text.empty()) {
                extractedText_ = std::move(text);
                density_ = TextDensity::reflow;
            }
        } else {
            logger.warning(kPdfExtractionFailedWarning, failureText(outcome.failure()));
        }
        render();
    });
}

void DocumentTextTab::readPictureText() {
    if (extracting_ || services_.scheduler == nullptr) {
        return;
    }
    extracting_ = true;
    lastPictureOutcome_.reset();
    render();

    Scheduler& scheduler = *services_.scheduler;
    AppLogger& logger = services_.logger != nullptr ? *services_.logger : AppLogger::shared();
    const WallClock& clock = services_.clock != nullptr ? *services_.clock : systemClock();
    Future<ImageTextResult> reading;
    try {
        reading = readImageDocumentText(document_, services_.fetchPicture, services_.readPage,
                                        services_.saveDocument, ImageTextReading{scheduler, clock, logger});
    } catch (...) {
        reading = makeFailedFuture<ImageTextResult>(scheduler, std::current_exception());
    }
    reading.onComplete([this, alive = alive_, &logger](const Outcome<ImageTextResult>& outcome) {
        if (!*alive) {
            return;
        }
        ImageTextResult result;
        if (outcome.ok()) {
            result = outcome.value();
        } else {
            logger.warning(kPictureReadingFailedWarning, failureText(outcome.failure()));
        }
        extracting_ = false;
        lastPictureOutcome_ = result.outcome;
        if (result.document) {
            document_ = *result.document;
        }
        std::string text = trimmedText(result.text);
        if (!text.empty()) {
            extractedText_ = std::move(text);
        }
        const std::optional<std::string> message = outcomeMessage(result.outcome);
        render();
        if (message) {
            emit snackBarRequested(QString::fromStdString(*message));
        }
    });
}

void DocumentTextTab::readUnreadOnline() {
    if (readingOnline_ || !services_.readUnreadOnline || services_.scheduler == nullptr) {
        return;
    }
    readingOnline_ = true;
    readingOnlineFailed_ = false;
    render();
    Future<UnreadOnlineOutcome> reading;
    try {
        reading = services_.readUnreadOnline(document_);
    } catch (...) {
        reading = makeFailedFuture<UnreadOnlineOutcome>(*services_.scheduler, std::current_exception());
    }
    reading.onComplete([this, alive = alive_](const Outcome<UnreadOnlineOutcome>& outcome) {
        if (!*alive) {
            return;
        }
        readingOnline_ = false;
        const UnreadOnlineOutcome result = outcome.ok() ? outcome.value() : UnreadOnlineOutcome::failed;
        readingOnlineFailed_ = result == UnreadOnlineOutcome::failed;
        render();
        if (result == UnreadOnlineOutcome::added) {
            emit snackBarRequested(catalogText(
                "ocrUnreadCloudDone", "Added what the online AI reader found. Check it against the page."));
        } else if (result == UnreadOnlineOutcome::saveFailed) {
            emit snackBarRequested(
                catalogText("ocrReviewSaveFailed", "The corrections could not be saved. Try again."));
        }
    });
}

QString DocumentTextTab::catalogText(const char* key, const char* english) const {
    const AppLocalizations& catalog = currentAppLocalizations();
    return QString::fromStdString(catalog.has(key) ? catalog.text(key) : std::string(english));
}

void DocumentTextTab::render() {
    const QString text = shownText();
    const bool hasText = !text.trimmed().isEmpty();
    textPanel_->setVisible(hasText);
    emptyPanel_->setVisible(!hasText);

    if (hasText) {
        const bool showNotice = !extractedText_ && ocrQualityNoticeShows(documentReadQuality(document_));
        notice_->setVisible(showNotice);
        QString noticeText = QString::fromUtf8(kLowQualityNotice);
        if (readingOnline_) {
            noticeText += QStringLiteral(" ") + QString::fromUtf8(kReadingOnline);
        } else if (readingOnlineFailed_) {
            noticeText += QStringLiteral(" ") + QString::fromUtf8(kReadOnlineFailed);
        }
        noticeText_->setText(noticeText);
        reviewButton_->setVisible(static_cast<bool>(services_.reviewOcr));
        bool pageOnDevice = false;
        for (const std::string& page : documentPageImages(document_)) {
            pageOnDevice = pageOnDevice || !page.empty();
        }
        readOnlineButton_->setVisible(static_cast<bool>(services_.readUnreadOnline) && pageOnDevice);
        readOnlineButton_->setEnabled(!readingOnline_);
        if (textBox_->toPlainText() != text) {
            textBox_->setPlainText(text);
        }
        applyDensity();
        return;
    }

    if (picture_) {
        stateLine_->setText(lastPictureOutcome_
                                ? QString::fromStdString(outcomeMessage(*lastPictureOutcome_).value_or(""))
                                : catalogText("docTextPictureNotRead", "This picture has not been read for text yet."));
        extractButton_->setText(extracting_ ? catalogText("docTextPictureReading", "Reading text…")
                                            : catalogText("docTextReadPicture", "Read text from picture"));
    } else {
        stateLine_->setText(QString::fromUtf8(kTextNotDetected));
        extractButton_->setText(QString::fromUtf8(extracting_ ? kExtracting : kExtractPdfText));
    }
    extractButton_->setEnabled(!extracting_);
    spinner_->setVisible(extracting_);
}

void DocumentTextTab::applyDensity() {
    const TextDensityStyle style = textDensityStyle(density_);
    const Brightness brightness = ThemeHost::brightnessAt(this);
    const ThemeData theme = brightness == Brightness::dark ? AppTheme::darkTheme() : AppTheme::lightTheme();
    const DesignTokens tokens = DesignTokens::of(theme);
    switch (style.face) {
    case TextDensityFace::bodyMedium:
        textBox_->setFont(toQFont(tokens.bodyM()));
        break;
    case TextDensityFace::bodyLarge:
        textBox_->setFont(toQFont(tokens.bodyL()));
        break;
    case TextDensityFace::titleMedium:
        textBox_->setFont(toQFont(tokens.titleM()));
        break;
    }
    textBox_->setMaximumWidth(style.maxWidth.value_or(QWIDGETSIZE_MAX));
    QTextCursor cursor(textBox_->document());
    cursor.select(QTextCursor::Document);
    QTextBlockFormat format;
    format.setLineHeight(style.lineHeight * 100.0, QTextBlockFormat::ProportionalHeight);
    cursor.mergeBlockFormat(format);
    if (QAbstractButton* chip = densityChips_->button(static_cast<int>(density_))) {
        chip->setChecked(true);
    }
}

}  // namespace quorvel::documents
