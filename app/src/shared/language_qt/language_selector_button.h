#pragma once

#include <QLabel>

#include "shared/language/language_picker_model.h"
#include "shared/language_qt/pill_content_button.h"

namespace quorvel {

// Shows the language in effect (flag, and in full form its native name) and opens the language
// picker sheet when pressed. Holds no state: call refresh() whenever the locale state changes.
class LanguageSelectorButton : public PillContentButton {
 public:
  LanguageSelectorButton(LocaleChoice& choice, bool compact, QWidget* parent = nullptr);

  [[nodiscard]] bool isCompact() const { return compact_; }

  // Re-reads the locale state and the theme.
  void refresh();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void openPicker();

  LocaleChoice& choice_;
  bool compact_;
  QLabel* flag_;      // children, owned by this widget
  QLabel* name_;
  QLabel* dropDown_;
};

}  // namespace quorvel
