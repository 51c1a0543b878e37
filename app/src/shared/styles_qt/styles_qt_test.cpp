#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <cstdlib>

#include "shared/styles/app_theme.h"
#include "shared/styles/design_tokens.h"
#include "shared/styles_qt/qt_color.h"
#include "shared/styles_qt/qt_font.h"
#include "shared/styles_qt/qt_palette.h"
#include "shared/styles_qt/qt_style_sheet.h"
#include "shared/styles_qt/theme_host.h"

namespace quorvel {
namespace {

TEST(QtColorTest, ConvertsArgb) {
  EXPECT_EQ(toQColor(0x80173CFF), QColor(0x17, 0x3C, 0xFF, 0x80));
  EXPECT_EQ(cssColor(0xFF173CFF), QStringLiteral("#173cff"));
  EXPECT_EQ(cssColor(0xFF00000A), QStringLiteral("#00000a"));
  EXPECT_EQ(cssColor(0x3D9DAAFF), QStringLiteral("rgba(157, 170, 255, 61)"));
}

TEST(QtFontTest, CarriesFamilySizeWeightAndSpacing) {
  const DesignTokens tokens = DesignTokens::of(AppTheme::lightTheme());
  const QFont display = toQFont(tokens.displayL());
  EXPECT_EQ(display.families(), QStringList{QStringLiteral("Plus Jakarta Sans")});
  EXPECT_EQ(display.pixelSize(), 32);
  EXPECT_EQ(display.weight(), QFont::Bold);
  EXPECT_EQ(display.letterSpacingType(), QFont::AbsoluteSpacing);
  EXPECT_DOUBLE_EQ(display.letterSpacing(), -0.5);

  const QFont code = toQFont(tokens.codeS());
  EXPECT_EQ(code.families(), QStringList{QStringLiteral("JetBrains Mono")});
  EXPECT_EQ(code.pixelSize(), 13);
  EXPECT_EQ(code.weight(), QFont::Normal);
  EXPECT_EQ(toQFont(tokens.labelM()).weight(), QFont::Medium);
  EXPECT_EQ(toQFont(tokens.titleM()).weight(), QFont::DemiBold);
}

struct RoleRow {
  const char* name;
  QPalette::ColorGroup group;
  QPalette::ColorRole role;
  Argb light;
  Argb dark;
};

const RoleRow kRoles[] = {
    {"Window", QPalette::Active, QPalette::Window, 0xFFFFFFFF, 0xFF0F172A},
    {"WindowText", QPalette::Active, QPalette::WindowText, 0xFF0F172A, 0xFFF8FAFC},
    {"Base", QPalette::Active, QPalette::Base, 0xFFFFFFFF, 0xFF161F33},
    {"AlternateBase", QPalette::Active, QPalette::AlternateBase, 0xFFFAFBFC, 0xFF161F33},
    {"Text", QPalette::Active, QPalette::Text, 0xFF1E293B, 0xFFF1F5F9},
    {"PlaceholderText", QPalette::Active, QPalette::PlaceholderText, 0xFF576174, 0xFF94A3B8},
    {"Button", QPalette::Active, QPalette::Button, 0xFFFFFFFF, 0xFF131C2F},
    {"ButtonText", QPalette::Active, QPalette::ButtonText, 0xFF1E293B, 0xFFF1F5F9},
    {"BrightText", QPalette::Active, QPalette::BrightText, 0xFFDC2626, 0xFFEF4444},
    {"Highlight", QPalette::Active, QPalette::Highlight, 0xFF173CFF, 0x599DAAFF},
    {"HighlightedText", QPalette::Active, QPalette::HighlightedText, 0xFFFFFFFF, 0xFFF8FAFC},
    {"Link", QPalette::Active, QPalette::Link, 0xFF173CFF, 0xFF9DAAFF},
    {"ToolTipBase", QPalette::Active, QPalette::ToolTipBase, 0xFF1E293B, 0xFFF8FAFC},
    {"ToolTipText", QPalette::Active, QPalette::ToolTipText, 0xFFFFFFFF, 0xFF0F172A},
    {"Mid", QPalette::Active, QPalette::Mid, 0xFF9AA3B2, 0xFF4A5466},
    {"Midlight", QPalette::Active, QPalette::Midlight, 0xFFDCE1E8, 0xFF334155},
    {"Dark", QPalette::Active, QPalette::Dark, 0xFF64748B, 0xFF9BA8C3},
    {"Shadow", QPalette::Active, QPalette::Shadow, 0x14000000, 0x4D000000},
    {"inactive Window", QPalette::Inactive, QPalette::Window, 0xFFFFFFFF, 0xFF0F172A},
    {"disabled Text", QPalette::Disabled, QPalette::Text, 0x611E293B, 0x61F1F5F9},
    {"disabled WindowText", QPalette::Disabled, QPalette::WindowText, 0x611E293B, 0x61F1F5F9},
};

TEST(QtPaletteTest, TokenToRoleMapping) {
  const QPalette light = buildPalette(AppTheme::lightTheme());
  const QPalette dark = buildPalette(AppTheme::darkTheme());
  for (const RoleRow& row : kRoles) {
    EXPECT_EQ(light.color(row.group, row.role).rgba(), row.light) << row.name << " light";
    EXPECT_EQ(dark.color(row.group, row.role).rgba(), row.dark) << row.name << " dark";
  }
}

TEST(QtPaletteTest, EverySourceNamesItsToken) {
  for (const PaletteSource& source : paletteSources(AppTheme::darkTheme())) {
    EXPECT_NE(source.token, nullptr);
    EXPECT_GT(std::char_traits<char>::length(source.token), 0U);
  }
}

TEST(QtStyleSheetTest, CarriesTheKeyColoursOfEachTheme) {
  struct Row {
    const char* name;
    ThemeData theme;
    std::vector<const char*> fragments;
  };
  const Row rows[] = {
      {"light",
       AppTheme::lightTheme(),
       {"font-family: \"Plus Jakarta Sans\"", "background-color: #173cff", "color: #ffffff",
        "border-radius: 12px", "padding: 14px 24px", "font-size: 16px", "font-weight: 600",
        "border: 1px solid #9aa3b2", "border: 2px solid #173cff", "border: 1px solid #dc2626",
        "QLineEdit[error=\"true\"]:focus { border: 2px solid #dc2626; }",
        "color: #dce1e8", "QSlider::add-page:horizontal { background: #d5dae3; }",
        "QDialog { background-color: #ffffff; border-radius: 16px; }"}},
      {"dark",
       AppTheme::darkTheme(),
       {"background-color: #0f172a", "background-color: #161f33", "border: 1px solid #334155",
        "border: 2px solid #9daaff", "border: 1px solid #ef4444", "color: #9daaff",
        "QDialog { background-color: #1c2740; border-radius: 16px; }",
        "QMenu { background-color: #1c2740; border-radius: 12px; }",
        "QSlider::sub-page:horizontal { background: #7b90ff; }",
        "QCheckBox::indicator:checked, QRadioButton::indicator:checked { background-color: #7b90ff; }",
        "QTabBar::tab:selected { color: #9daaff; border-bottom: 2px solid #7b90ff; }",
        "QLineEdit:disabled, QPlainTextEdit:disabled, QTextEdit:disabled { border: 1px solid transparent; }"}},
  };
  for (const Row& row : rows) {
    const QString css = buildStyleSheet(row.theme);
    for (const char* fragment : row.fragments) {
      EXPECT_TRUE(css.contains(QString::fromUtf8(fragment))) << row.name << ": " << fragment;
    }
  }
  EXPECT_FALSE(buildStyleSheet(AppTheme::lightTheme()).contains(QStringLiteral("QTabBar")));
}

class ThemeHostTest : public ::testing::Test {
 protected:
  void TearDown() override {
    qApp->setProperty(ThemeHost::kBrightnessProperty, QVariant());
    qApp->setStyleSheet(QString());
  }
};

TEST_F(ThemeHostTest, ModeAndPlatformSwitchTheApplicationTheme) {
  std::vector<Brightness> seen;
  ThemeHost host(*qApp, ThemeMode::system, Brightness::light);
  host.addListener([&](Brightness brightness) { seen.push_back(brightness); });
  QWidget window;
  EXPECT_EQ(ThemeHost::brightnessAt(&window), Brightness::light);
  EXPECT_EQ(QApplication::palette().color(QPalette::Window).rgba(), 0xFFFFFFFFU);

  host.setPlatformBrightness(Brightness::dark);
  EXPECT_EQ(host.brightness(), Brightness::dark);
  EXPECT_EQ(ThemeHost::brightnessAt(&window), Brightness::dark);
  EXPECT_EQ(QApplication::palette().color(QPalette::Window).rgba(), 0xFF0F172AU);
  EXPECT_EQ(qApp->styleSheet(), buildStyleSheet(AppTheme::darkTheme()));
  EXPECT_EQ(ThemeHost::tokensAt(&window).slate900(), 0xFFFFFFFFU);

  host.setThemeMode(ThemeMode::light);
  EXPECT_EQ(ThemeHost::brightnessAt(&window), Brightness::light);
  EXPECT_EQ(qApp->styleSheet(), buildStyleSheet(AppTheme::lightTheme()));

  // Platform changes do not matter while the user forces a mode, nor do same-brightness switches.
  host.setPlatformBrightness(Brightness::light);
  host.setThemeMode(ThemeMode::system);
  EXPECT_EQ(seen, (std::vector<Brightness>{Brightness::dark, Brightness::light}));
}

TEST_F(ThemeHostTest, WrappedSubtreeGetsTheOtherTheme) {
  ThemeHost host(*qApp, ThemeMode::light);
  QWidget window;
  auto* layout = new QVBoxLayout(&window);  // owned by the window
  auto* toolbar = new QWidget;
  auto* label = new QLabel(QStringLiteral("x"), toolbar);
  layout->addWidget(toolbar);
  ThemeHost::wrapInTheme(*toolbar, Brightness::dark);

  EXPECT_EQ(ThemeHost::brightnessAt(&window), Brightness::light);
  EXPECT_EQ(ThemeHost::brightnessAt(label), Brightness::dark);
  EXPECT_EQ(ThemeHost::tokensAt(label).background(), 0xFF0F172AU);
  EXPECT_EQ(ThemeHost::colorsAt(&window).background(), 0xFFFFFFFFU);
  EXPECT_EQ(toolbar->palette().color(QPalette::Window).rgba(), 0xFF0F172AU);
  EXPECT_EQ(toolbar->styleSheet(), buildStyleSheet(AppTheme::darkTheme()));

  // The reverse: a light island inside a dark application.
  host.setThemeMode(ThemeMode::dark);
  ThemeHost::wrapInTheme(*toolbar, Brightness::light);
  EXPECT_EQ(ThemeHost::brightnessAt(&window), Brightness::dark);
  EXPECT_EQ(ThemeHost::tokensAt(label).slate900(), 0xFF0F172AU);
}

QStringList gStyleWarnings;

void collectStyleWarnings(QtMsgType /*type*/, const QMessageLogContext& /*context*/,
                          const QString& message) {
  if (message.contains(QStringLiteral("style"), Qt::CaseInsensitive)) {
    gStyleWarnings.append(message);
  }
}

// Qt reports unparsable style sheets only when it polishes a widget.
TEST_F(ThemeHostTest, StyleSheetsParseWhenWidgetsArePolished) {
  for (const Brightness brightness : {Brightness::light, Brightness::dark}) {
    gStyleWarnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler(collectStyleWarnings);
    {
      ThemeHost host(*qApp, brightness == Brightness::dark ? ThemeMode::dark : ThemeMode::light);
      QWidget window;
      auto* layout = new QVBoxLayout(&window);
      layout->addWidget(new QLineEdit);
      layout->addWidget(new QPushButton(QStringLiteral("Save")));
      window.show();
      QApplication::processEvents();
    }
    qInstallMessageHandler(previous);
    EXPECT_TRUE(gStyleWarnings.isEmpty()) << gStyleWarnings.join(u'\n').toStdString();
  }
}

TEST(ThemeHostLookupTest, DefaultsToLightWithoutAnyTheme) {
  EXPECT_EQ(ThemeHost::brightnessAt(nullptr), Brightness::light);
}

}  // namespace
}  // namespace quorvel

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
