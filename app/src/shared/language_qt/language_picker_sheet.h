#pragma once

#include <QDialog>
#include <QString>
#include <vector>

#include "shared/language/language_picker_model.h"

class QAbstractButton;
class QFrame;

namespace quorvel {

// The modal sheet listing the 24 languages. The locale state is read once, when it is built;
// choosing a row starts the switch without waiting and closes the sheet.
class LanguagePickerSheet : public QDialog {
 public:
  explicit LanguagePickerSheet(LocaleChoice& choice, QWidget* parent = nullptr);

  // The row buttons in list order, and the header's close button (for tests and focus order).
  [[nodiscard]] const std::vector<QAbstractButton*>& rowButtons() const { return rows_; }
  [[nodiscard]] QAbstractButton* closeButton() const { return close_; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void applyTheme();
  void choose(const std::string& code);

  LocaleChoice& choice_;
  std::vector<LanguagePickerRow> model_;
  QFrame* card_;  // children, owned by this dialog
  QAbstractButton* close_;
  std::vector<QAbstractButton*> rows_;
};

// Opens the sheet over the anchor's window and returns once it is closed.
void showLanguagePicker(QWidget* anchor, LocaleChoice& choice);

}  // namespace quorvel
