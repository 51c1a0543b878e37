#pragma once

#include <QPushButton>
#include <QWidget>
#include <functional>

namespace quorvel::cards {

// The action row of the design template preview sheet: start blank (always enabled) and use
// template (enabled only while the sheet passes its action).
class TemplatePreviewActions : public QWidget {
public:
    TemplatePreviewActions(std::function<void()> onUseTemplate, std::function<void()> onStartBlank,
                           QWidget* parent = nullptr);

    QPushButton& startBlankButton() const { return *startBlank_; }
    QPushButton& useTemplateButton() const { return *useTemplate_; }

private:
    QPushButton* startBlank_;
    QPushButton* useTemplate_;
};

}  // namespace quorvel::cards
