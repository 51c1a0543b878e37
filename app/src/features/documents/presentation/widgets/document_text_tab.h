#pragma once

#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/async/future.h"
#include "core/async/scheduler.h"
#include "core/logging/app_logger.h"
#include "features/documents/data/image_document_text.h"
#include "features/documents/data/image_document_text_quality.h"
#include "features/documents/domain/document.h"

class QButtonGroup;
class QFrame;
class QLabel;
class QPushButton;
class QTextEdit;

namespace quorvel::documents {

// How dense the text tab sets the text.
enum class TextDensity { compact, comfortable, reader, reflow };

// The theme's text style a density sets its text in.
enum class TextDensityFace { bodyMedium, bodyLarge, titleMedium };

struct TextDensityStyle {
    const char* chipLabel;
    TextDensityFace face;
    double lineHeight;
    std::optional<int> maxWidth;
};

TextDensityStyle textDensityStyle(TextDensity density);

// What the text tab needs from the rest of the app. The scheduler, clock and logger must outlive
// the tab; absent functions switch their action off.
struct DocumentTextTabServices {
    Scheduler* scheduler = nullptr;
    const WallClock* clock = nullptr;
    AppLogger* logger = nullptr;
    // Downloads a picture reference to a local file (see shareFileNameFor for its name).
    PictureFetcher fetchPicture;
    // Reads one local picture (ScanTextReader::readPage).
    PicturePageReader readPage;
    // Saves an updated document (the library state holder's updateDocument).
    ImageTextSaver saveDocument;
    // The text of the document's PDF at a local path or web address; an empty text when the file
    // is empty. Shown only, never saved.
    std::function<Future<std::string>(const std::string& pathOrAddress)> extractPdfText;
    // Reads what the on-device reader left unread with the online reader and saves it.
    std::function<Future<UnreadOnlineOutcome>(const Document& document)> readUnreadOnline;
    // Opens the OCR review of the document.
    std::function<void(const Document& document)> reviewOcr;
};

// The text tab of the document detail screen: the document's text with copy and density
// controls, PDF text extraction on demand and reading the text of picture documents. Messages
// for a snack bar come out through snackBarRequested. Reading aloud needs a speech output this
// build does not have, so its controls stay hidden.
class DocumentTextTab final : public QWidget {
    Q_OBJECT

public:
    static constexpr const char* kPictureStateKey = "doc_text_picture_state";
    static constexpr const char* kExtractButtonKey = "doc_text_extract_button";
    static constexpr const char* kCopiedMessage = "Text copied to clipboard";

    DocumentTextTab(Document document, DocumentTextTabServices services, QWidget* parent = nullptr);
    ~DocumentTextTab() override;

    const Document& document() const { return document_; }
    bool isExtracting() const { return extracting_; }
    bool isReadingOnline() const { return readingOnline_; }
    TextDensity density() const { return density_; }
    std::optional<ImageTextOutcome> lastPictureOutcome() const { return lastPictureOutcome_; }
    // The text on show: the extracted text when there is one, else the document's raw text.
    QString shownText() const;

    void setDensity(TextDensity density);
    void copyText();
    // PDF text for other documents; the picture's text for picture documents.
    void extractReflowText();

signals:
    void snackBarRequested(const QString& message);

private:
    void readPictureText();
    void readUnreadOnline();
    void render();
    void applyDensity();
    QString catalogText(const char* key, const char* english) const;

    Document document_;
    DocumentTextTabServices services_;
    bool picture_ = false;
    bool extracting_ = false;
    std::optional<std::string> extractedText_;
    TextDensity density_ = TextDensity::comfortable;
    bool readingOnline_ = false;
    bool readingOnlineFailed_ = false;
    std::optional<ImageTextOutcome> lastPictureOutcome_;
    // Cleared when the tab goes, so late results are dropped.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);

    QWidget* textPanel_ = nullptr;
    QFrame* notice_ = nullptr;
    QLabel* noticeText_ = nullptr;
    QPushButton* reviewButton_ = nullptr;
    QPushButton* readOnlineButton_ = nullptr;
    QPushButton* copyButton_ = nullptr;
    QPushButton* readAloudButton_ = nullptr;
    QPushButton* stopButton_ = nullptr;
    QButtonGroup* densityChips_ = nullptr;
    QTextEdit* textBox_ = nullptr;

    QWidget* emptyPanel_ = nullptr;
    QLabel* stateLine_ = nullptr;
    QPushButton* extractButton_ = nullptr;
    QWidget* spinner_ = nullptr;
};

}  // namespace quorvel::documents
