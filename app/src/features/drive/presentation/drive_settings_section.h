#pragma once

#include <QLabel>
#include <QString>
#include <QWidget>
#include <memory>
#include <optional>

#include "shared/cards_qt/rounded_box.h"

namespace quorvel::drive {

// The titled card of one drive settings section: the title, the description when there is one,
// then the section's content, one under the other and aligned to the start edge.
class DriveSettingsSection : public cards::RoundedBox {
 public:
  DriveSettingsSection(QString title, std::optional<QString> description, std::unique_ptr<QWidget> child,
                       QWidget* parent = nullptr);

  [[nodiscard]] QLabel* titleLabel() const { return title_; }
  // Null without a description.
  [[nodiscard]] QLabel* descriptionLabel() const { return description_; }
  [[nodiscard]] QWidget* child() const { return child_; }

 protected:
  void themeChanged(Brightness brightness) override;

 private:
  QLabel* title_ = nullptr;
  QLabel* description_ = nullptr;
  QWidget* child_ = nullptr;
};

}  // namespace quorvel::drive
