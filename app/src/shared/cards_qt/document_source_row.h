#pragma once

#include <QLabel>
#include <QString>
#include <functional>
#include <string>

#include "shared/cards_qt/rounded_box.h"

namespace quorvel::cards {

// What the document source row shows of a library document.
struct DocumentRowData {
    std::string title;
    std::string pdfPath;
    std::string mimeType;
    std::string fileSizeDisplay;
};

// A row of the document source picker. Its colours are fixed and do not follow the theme; a
// disabled row shows the same content but ignores taps.
class DocumentSourceRow : public RoundedBox {
public:
    DocumentSourceRow(DocumentRowData document, bool enabled, std::function<void()> onTap,
                      QWidget* parent = nullptr);

    QLabel& titleLabel() const { return *title_; }
    QLabel& sizeLabel() const { return *size_; }

private:
    QLabel* title_;
    QLabel* size_;
};

}  // namespace quorvel::cards
