#pragma once

#include <QWidget>

namespace quorvel::documents {

// The insight sheet while it loads: the shared loading indicator, centred, with 32 points of
// space above and below.
class DocumentInsightSheetLoading final : public QWidget {
public:
    static constexpr int kVerticalSpace = 32;

    explicit DocumentInsightSheetLoading(QWidget* parent = nullptr);
};

// The insight sheet with nothing to show: the message "Nothing to show for this document yet."
// (documentInsightNothingYet) centred in the body style and the secondary text colour, with 24
// points of space above and below. Its object name is kKey, for tests and callers to find it.
class DocumentInsightSheetEmpty final : public QWidget {
public:
    static constexpr const char* kKey = "document-insight-empty";
    static constexpr const char* kMessageKey = "documentInsightNothingYet";
    static constexpr int kVerticalSpace = 24;

    explicit DocumentInsightSheetEmpty(QWidget* parent = nullptr);
};

}  // namespace quorvel::documents
