#include <gtest/gtest.h>

#include <QApplication>
#include <memory>
#include <QLabel>
#include <QToolButton>
#include <optional>
#include <string>
#include <vector>

#include "shared/language_qt/language_picker_sheet.h"
#include "shared/language_qt/language_selector_button.h"

namespace quorvel {
namespace {

class FakeLocaleChoice : public LocaleChoice {
 public:
  std::optional<std::string> locale() const override { return state; }
  std::string scopeLanguage() const override { return scope; }
  void setLocale(std::string languageCode) override { requested.push_back(std::move(languageCode)); }

  std::optional<std::string> state;
  std::string scope = "en";
  std::vector<std::string> requested;
};

class LanguageQtTest : public ::testing::Test {
 protected:
  // The application goes before exit: once fonts were added, destroying it among the
  // static destructors crashes.
  static void SetUpTestSuite() {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "language_qt_test";
    static char* argv[] = {name, nullptr};
    app_ = std::make_unique<QApplication>(argc, argv);
  }
  static void TearDownTestSuite() { app_.reset(); }

  static inline std::unique_ptr<QApplication> app_;

  static QStringList visibleLabelTexts(const QWidget& widget) {
    QStringList texts;
    for (const QLabel* label : widget.findChildren<QLabel*>()) {
      if (label->isVisibleTo(&widget) && !label->text().isEmpty()) {
        texts << label->text();
      }
    }
    return texts;
  }

  FakeLocaleChoice choice_;
};

TEST_F(LanguageQtTest, FullButtonNamesTheDeviceLanguageWhenNothingIsChosen) {
  choice_.scope = "de";
  LanguageSelectorButton button(choice_, false);
  EXPECT_EQ(button.accessibleName(), QStringLiteral("Change language"));
  EXPECT_EQ(button.accessibleDescription(), QStringLiteral("Deutsch"));
  EXPECT_TRUE(visibleLabelTexts(button).contains(QStringLiteral("Deutsch")));
  EXPECT_EQ(button.focusPolicy(), Qt::StrongFocus);
}

TEST_F(LanguageQtTest, CompactButtonShowsNoNameButKeepsItForAssistiveTechnology) {
  choice_.state = "fr";
  LanguageSelectorButton button(choice_, true);
  EXPECT_FALSE(visibleLabelTexts(button).contains(QStringLiteral("Français")));
  EXPECT_EQ(button.accessibleDescription(), QStringLiteral("Français"));
}

TEST_F(LanguageQtTest, ButtonFollowsTheLocaleStateOnRefresh) {
  LanguageSelectorButton button(choice_, false);
  EXPECT_EQ(button.accessibleDescription(), QStringLiteral("English"));
  choice_.state = "ja";
  button.refresh();
  EXPECT_EQ(button.accessibleDescription(), QStringLiteral("日本語"));
}

TEST_F(LanguageQtTest, SheetMarksNoRowWhileFollowingTheDevice) {
  choice_.scope = "de";
  LanguagePickerSheet sheet(choice_);
  ASSERT_EQ(sheet.rowButtons().size(), 24U);
  for (const QAbstractButton* row : sheet.rowButtons()) {
    EXPECT_FALSE(row->isChecked()) << row->accessibleName().toStdString();
  }
  EXPECT_EQ(sheet.rowButtons().front()->accessibleName(), QStringLiteral("English"));
  EXPECT_EQ(sheet.closeButton()->accessibleName(), QStringLiteral("Close"));
  EXPECT_EQ(sheet.accessibleName(), QStringLiteral("Choose your language"));
}

TEST_F(LanguageQtTest, PickingTheCurrentLanguageStillSetsItAndCloses) {
  choice_.state = "de";
  LanguagePickerSheet sheet(choice_);
  QAbstractButton* german = nullptr;
  for (QAbstractButton* row : sheet.rowButtons()) {
    if (row->isChecked()) {
      EXPECT_EQ(german, nullptr) << "only one row is current";
      german = row;
    }
  }
  ASSERT_NE(german, nullptr);
  EXPECT_EQ(german->accessibleName(), QStringLiteral("Deutsch"));
  sheet.show();
  german->click();
  EXPECT_EQ(choice_.requested, (std::vector<std::string>{"de"}));
  EXPECT_EQ(sheet.result(), QDialog::Accepted);
  EXPECT_FALSE(sheet.isVisible());
  EXPECT_TRUE(german->isChecked()) << "a press never unmarks the row";
}

TEST_F(LanguageQtTest, CloseDismissesWithoutChoosing) {
  LanguagePickerSheet sheet(choice_);
  sheet.show();
  sheet.closeButton()->click();
  EXPECT_TRUE(choice_.requested.empty());
  EXPECT_EQ(sheet.result(), QDialog::Rejected);
}

TEST_F(LanguageQtTest, TabOrderRunsFromCloseThroughTheRows) {
  LanguagePickerSheet sheet(choice_);
  // The next widget that Tab would reach: labels and layouts in between take no focus.
  const auto nextTabStop = [&sheet](QWidget* from) {
    QWidget* next = from->nextInFocusChain();
    while (next != from && !((next->focusPolicy() & Qt::TabFocus) && next->isVisibleTo(&sheet))) {
      next = next->nextInFocusChain();
    }
    return next;
  };
  const auto& rows = sheet.rowButtons();
  EXPECT_EQ(nextTabStop(sheet.closeButton()), rows.front());
  for (std::size_t i = 0; i + 1 < rows.size(); ++i) {
    EXPECT_EQ(nextTabStop(rows[i]), rows[i + 1]) << i;
  }
}

}  // namespace
}  // namespace quorvel
