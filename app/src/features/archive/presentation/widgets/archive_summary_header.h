#pragma once

#include <QLabel>
#include <QPushButton>
#include <QWidget>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "features/archive/data/services/archive_records.h"
#include "shared/styles/brightness.h"

class QBoxLayout;

namespace quorvel::archive {

// What the archive viewer gives its summary header.
struct ArchiveSummaryHeaderInput {
    // The archive's file name as the viewer shows it.
    std::string displayName;
    ArchiveListing listing;
    // An extraction of the viewer is running.
    bool busy = false;
    // The viewer allows extracting everything / the selection.
    bool canExtractAll = false;
    bool hasSelection = false;
    std::function<void()> onExtractAll;
    std::function<void()> onExtractSelected;
};

// The head of the archive viewer's ready view: a file badge for the name, the name on one line,
// four figures (files, unpacked size, archive size, space saved) in a wrapping row, and the
// "Extract selected…" and "Extract all…" buttons, beside the rest from 720 pixels of width on
// and under it below that. Immutable: the viewer builds a new one when its inputs change.
class ArchiveSummaryHeader : public QWidget {
public:
    static constexpr int kWideMinWidth = 720;
    static constexpr int kBadgeSize = 44;
    static constexpr int kFigureSpacing = 20;
    static constexpr int kFigureRunSpacing = 4;
    static constexpr int kButtonSpacing = 8;
    static constexpr int kButtonsBesideGap = 16;
    static constexpr int kButtonsUnderGap = 12;

    explicit ArchiveSummaryHeader(ArchiveSummaryHeaderInput input, QWidget* parent = nullptr);

    // Whether the buttons stand at the right (wide) rather than under the title.
    bool buttonsBeside() const { return beside_; }
    QLabel& title() const { return *title_; }
    QPushButton& extractAllButton() const { return *extractAll_; }
    QPushButton& extractSelectedButton() const { return *extractSelected_; }
    // Each figure's label and value, in order, as plain text ("Unpacked 1.5 KB").
    std::vector<QString> figureTexts() const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void arrange(int width);
    // Colours the texts and the outlined button for the theme in effect here, when it changed.
    void syncTheme();

    QBoxLayout* outer_ = nullptr;
    QWidget* info_ = nullptr;
    QWidget* buttons_ = nullptr;
    QLabel* title_ = nullptr;
    std::vector<QLabel*> figures_;
    QPushButton* extractSelected_ = nullptr;
    QPushButton* extractAll_ = nullptr;
    bool beside_ = true;
    bool arranged_ = false;
    std::optional<Brightness> styledFor_;
};

}  // namespace quorvel::archive
