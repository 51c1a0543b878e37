#include "shared/cards_qt/template_preview_actions.h"

#include "shared/cards_qt/label_style.h"
#include "shared/cards_qt/wrap_layout.h"

namespace quorvel::cards {

TemplatePreviewActions::TemplatePreviewActions(std::function<void()> onUseTemplate,
                                               std::function<void()> onStartBlank, QWidget* parent)
    : QWidget(parent),
      startBlank_(new QPushButton(catalogText("dsGalleryStartBlankInFormat"), this)),
      useTemplate_(new QPushButton(catalogText("dsGalleryUseTemplate"), this)) {
    auto* layout = new WrapLayout(12, 8, true, this);
    // Outlined look: the theme's flat button with a border.
    startBlank_->setFlat(true);
    startBlank_->setStyleSheet(QStringLiteral("QPushButton { border: 1px solid palette(mid); padding: 8px 16px; }"));
    startBlank_->setAccessibleName(startBlank_->text());
    useTemplate_->setAccessibleName(useTemplate_->text());
    useTemplate_->setEnabled(static_cast<bool>(onUseTemplate));
    connect(startBlank_, &QPushButton::clicked, this, [onStartBlank = std::move(onStartBlank)] {
        if (onStartBlank) {
            onStartBlank();
        }
    });
    connect(useTemplate_, &QPushButton::clicked, this, [onUseTemplate = std::move(onUseTemplate)] {
        if (onUseTemplate) {
            onUseTemplate();
        }
    });
    layout->addWidget(startBlank_);
    layout->addWidget(useTemplate_);
    setTabOrder(startBlank_, useTemplate_);
}

}  // namespace quorvel::cards
