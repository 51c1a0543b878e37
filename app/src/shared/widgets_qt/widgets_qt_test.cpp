#include <QApplication>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

#include <cstdlib>
#include <stdexcept>

#include "core/async/manual_scheduler.h"
#include "shared/styles_qt/theme_host.h"
#include "shared/widgets_qt/beta_tag.h"
#include "shared/widgets_qt/formatted_markdown_text.h"
#include "shared/widgets_qt/loading_indicators.h"
#include "shared/widgets_qt/min_viewport.h"
#include "shared/widgets_qt/pdf_route_message.h"
#include "shared/widgets_qt/pinned_header.h"
#include "shared/widgets_qt/quorvel_asset_precache.h"
#include "shared/widgets_qt/quorvel_reference_tool_icon_widget.h"
#include "shared/widgets_qt/responsive_form_row.h"
#include "shared/widgets_qt/shimmer_placeholder.h"
#include "shared/widgets_qt/skeleton_card_widget.h"
#include "shared/widgets_qt/stellaro_section_header.h"
#include "shared/widgets_qt/stellaro_surface_card.h"
#include "shared/widgets_qt/workspace_surface_theme.h"

namespace quorvel::widgets {
namespace {

TEST(LoadingIndicators, AccessibleNames) {
  const AppLoadingIndicator app;
  EXPECT_EQ(app.accessibleName(), "Loading");
  EXPECT_EQ(app.size(), QSize(40, 40));
  const FullScreenLoadingIndicator full;
  EXPECT_EQ(full.accessibleName(), "Loading content, please wait");
  const auto* progress = full.findChild<CircularProgress*>();
  ASSERT_NE(progress, nullptr);
  EXPECT_EQ(progress->accessibleName(), "Loading");
}

TEST(MinViewport, HidesTheChildInASliver) {
  struct Row {
    QSize size;
    bool shows;
  };
  for (const Row& row : {Row{{95, 400}, false}, Row{{400, 95}, false}, Row{{96, 96}, true}}) {
    auto child = std::make_unique<QLabel>("viewer");
    QLabel* raw = child.get();
    MinViewport guard(child.release());
    guard.resize(row.size);
    guard.show();
    EXPECT_EQ(raw->isVisible(), row.shows) << row.size.width() << "x" << row.size.height();
  }
}

TEST(ResponsiveFormRow, StacksOrSharesByWindowWidth) {
  for (const int width : {599, 600}) {
    std::vector<QWidget*> fields;
    for (int i = 0; i < 3; ++i) {
      fields.push_back(std::make_unique<QLineEdit>().release());
    }
    ResponsiveFormRow row(fields);
    row.resize(width, 400);
    row.show();
    QApplication::processEvents();
    const int fieldHeight = fields[0]->height();
    if (width < 600) {
      EXPECT_EQ(fields[1]->y(), fieldHeight + 16) << width;
      EXPECT_EQ(fields[2]->y(), 2 * (fieldHeight + 16)) << width;
      EXPECT_EQ(fields[2]->width(), width) << width;
    } else {
      EXPECT_EQ(fields[1]->y(), 0) << width;
      EXPECT_EQ(fields[0]->width(), fields[2]->width()) << width;
      EXPECT_EQ(fields[1]->x(), fields[0]->width() + 16) << width;
    }
  }
}

TEST(PinnedHeader, KeepsItsHeightAndRebuildsOnlyForANewChild) {
  auto first = std::make_unique<QWidget>();
  QWidget* firstRaw = first.get();
  PinnedHeader header(first.release(), 88);
  header.resize(300, 88);
  EXPECT_EQ(header.minimumHeight(), 88);
  EXPECT_EQ(header.maximumHeight(), 88);
  EXPECT_FALSE(header.setChild(firstRaw));
  EXPECT_TRUE(header.setChild(std::make_unique<QWidget>().release()));
  EXPECT_EQ(header.child()->geometry(), header.rect());
}

TEST(BottomSafe, AddsOnlyTheInsetAndExtraSpace) {
  BottomSafe safe(std::make_unique<QWidget>().release());
  EXPECT_EQ(safe.layout()->contentsMargins(), QMargins(0, 0, 0, 0));
  safe.setBottomInset(20);
  EXPECT_EQ(safe.layout()->contentsMargins(), QMargins(0, 0, 0, 20));
}

class ToolIconSheetTest : public ::testing::Test {
 protected:
  ManualScheduler scheduler;
  int decodes = 0;
  bool fail = false;
  ToolIconSheet sheet{scheduler, [this] {
                        ++decodes;
                        if (fail) {
                          throw std::runtime_error("undecodable");
                        }
                        QImage image(1300, 1300, QImage::Format_ARGB32);
                        image.fill(Qt::red);
                        return image;
                      }};
};

TEST_F(ToolIconSheetTest, IconsTakeTheirSizeBeforeTheSheetAndShareOneDecode) {
  QuorvelReferenceToolIcon stellaro(QuorvelReferenceToolIconId::stellaro, 40, sheet);
  QuorvelReferenceToolIcon studio(QuorvelReferenceToolIconId::quorvelStudio, 20, sheet);
  EXPECT_NEAR(stellaro.iconSize().width(), 43.72, 0.01);
  EXPECT_EQ(stellaro.size(), QSize(44, 40));
  EXPECT_NEAR(studio.iconSize().width(), 20.17, 0.01);
  EXPECT_FALSE(stellaro.hasImage());
  scheduler.runUntilIdle();
  EXPECT_EQ(decodes, 1);
  EXPECT_TRUE(stellaro.hasImage());
  EXPECT_TRUE(studio.hasImage());
  const QImage painted = stellaro.grab().toImage();
  EXPECT_EQ(painted.pixelColor(20, 20), QColor(Qt::red));
}

TEST_F(ToolIconSheetTest, AFailedDecodeLeavesAnEmptyBoxAndIsRetried) {
  fail = true;
  QuorvelReferenceToolIcon icon(QuorvelReferenceToolIconId::measure, 40, sheet);
  scheduler.runUntilIdle();
  EXPECT_FALSE(icon.hasImage());
  fail = false;
  QuorvelReferenceToolIcon later(QuorvelReferenceToolIconId::measure, 40, sheet);
  scheduler.runUntilIdle();
  EXPECT_EQ(decodes, 2);
  EXPECT_TRUE(later.hasImage());
}

TEST(QuickToolReferenceIcon, OpacityWrapperOnlyBelowOne) {
  EXPECT_EQ(buildQuorvelQuickToolReferenceIcon("unknown_tool", 24, 1.0), nullptr);
  const auto opaque = buildQuorvelQuickToolReferenceIcon("vault", 24, 1.0);
  ASSERT_NE(opaque, nullptr);
  EXPECT_EQ(opaque->graphicsEffect(), nullptr);
  EXPECT_EQ(buildQuorvelQuickToolReferenceIcon("vault", 24, 1.5)->graphicsEffect(), nullptr);
  const auto faded = buildQuorvelQuickToolReferenceIcon("vault", 24, 0.4);
  const auto* effect = dynamic_cast<QGraphicsOpacityEffect*>(faded->graphicsEffect());
  ASSERT_NE(effect, nullptr);
  EXPECT_DOUBLE_EQ(effect->opacity(), 0.4);
}

TEST(QuorvelAssetPrecache, StartsOncePerProcess) {
  int runs = 0;
  const QuorvelAssetPrecache first(nullptr, [&runs] { ++runs; });
  const QuorvelAssetPrecache second(nullptr, [&runs] { ++runs; });
  EXPECT_EQ(runs, 1);
  EXPECT_TRUE(QuorvelAssetPrecache::started());
}

TEST(Shimmer, UnboundedWidthExpandsAndTheBandFollowsTheAnimation) {
  ShimmerPlaceholder bar(std::nullopt, 12, 8);
  EXPECT_EQ(bar.sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
  EXPECT_EQ(bar.height(), 12);
  bar.animation().pause();
  bar.animation().setCurrentTime(750);
  EXPECT_NEAR(bar.value(), 0.5, 1e-6);
  const ShimmerPlaceholder box(120.0, 14, 8);
  EXPECT_EQ(box.size(), QSize(120, 14));
}

TEST(SkeletonCard, ExtraLinesByHeight) {
  struct Row {
    double height;
    int lines;
  };
  for (const Row& row : {Row{88, 0}, Row{96, 1}, Row{112, 1}, Row{120, 2}}) {
    const SkeletonCard card(row.height);
    EXPECT_EQ(card.extraLineCount(), row.lines) << row.height;
    EXPECT_EQ(static_cast<int>(card.findChildren<ShimmerPlaceholder*>().size()), 3 + row.lines) << row.height;
  }
}

TEST(BetaTag, ShowsTheCatalogWord) {
  const BetaTag tag;
  EXPECT_EQ(tag.text(), "Beta");
  EXPECT_EQ(tag.font().weight(), QFont::DemiBold);
}

TEST(StellaroSurfaceCard, TapByKeyboardAndColours) {
  int taps = 0;
  StellaroSurfaceCard::Options options;
  options.onTap = [&taps] { ++taps; };
  options.borderAccent = 0xFF336699;
  StellaroSurfaceCard card(std::make_unique<QLabel>("content").release(), options);
  EXPECT_EQ(card.focusPolicy(), Qt::StrongFocus);
  QTest::keyClick(&card, Qt::Key_Space);
  QTest::keyClick(&card, Qt::Key_Return);
  EXPECT_EQ(taps, 2);
  EXPECT_EQ(card.borderColor(), 0x38336699U);  // 0.22 * 255 = 56
  EXPECT_EQ(card.fillColor(), 0xFFFFFFFFU);

  QWidget darkHost;
  ThemeHost::wrapInTheme(darkHost, Brightness::dark);
  const StellaroSurfaceCard plain(nullptr, {}, &darkHost);
  EXPECT_EQ(plain.focusPolicy(), Qt::NoFocus);
  EXPECT_EQ(plain.fillColor(), 0xFF1E293BU);
}

TEST(StellaroSectionHeader, TextsAndAccent) {
  const StellaroSectionHeader header("lightbulb", "Suggestions", "Picked for this document", 0xFF10B981);
  EXPECT_EQ(header.titleLabel()->text(), "Suggestions");
  EXPECT_EQ(header.subtitleLabel()->text(), "Picked for this document");
  EXPECT_EQ(header.titleLabel()->font().weight(), QFont::Black);
  EXPECT_EQ(header.accentColor(), 0xFF10B981U);
}

TEST(WorkspaceSurfaceTheme, StaysLightWithDarkTextInsideADarkApp) {
  QWidget darkHost;
  ThemeHost::wrapInTheme(darkHost, Brightness::dark);
  auto label = std::make_unique<QLabel>("hub");
  QLabel* raw = label.get();
  const WorkspaceSurfaceTheme surface(label.release(), &darkHost);
  EXPECT_EQ(ThemeHost::brightnessAt(raw), Brightness::light);
  EXPECT_EQ(surface.palette().color(QPalette::WindowText).rgba(), 0xFF0B1220U);
  EXPECT_EQ(surface.font().family(), "Plus Jakarta Sans");
}

TEST(PdfRouteMessage, CatalogTexts) {
  struct Row {
    PdfRouteView view;
    const char* text;
  };
  for (const Row& row : {Row{PdfRouteView::noSource, "There is no PDF to show."},
                         Row{PdfRouteView::fileGone, "This PDF is no longer on this device."},
                         Row{PdfRouteView::loadFailed, "This PDF could not be opened."}}) {
    const PdfRouteMessage message(row.view);
    EXPECT_EQ(message.text(), row.text);
    EXPECT_EQ(message.margin(), 24);
    EXPECT_TRUE(message.alignment() & Qt::AlignHCenter);
  }
}

TEST(FormattedMarkdownText, StyledSpansBecomeRichTextAndPlainStaysPlain) {
  struct Row {
    const char* name;
    const char* content;
    const char* css;  // what the marked run carries; nullptr for plain text
    const char* words;
  };
  for (const Row& row : {Row{"bold", "a **bold** b", "font-weight:700", "a bold b"},
                         Row{"italic", "a *it* b", "font-style:italic", "a it b"},
                         Row{"code", "a `x<y` b", "monospace", "a x<y b"},
                         Row{"plain", "just words & more", nullptr, "just words & more"}}) {
    SCOPED_TRACE(row.name);
    const FormattedMarkdownText view(row.content);
    EXPECT_EQ(view.textFormat(), Qt::RichText);
    EXPECT_TRUE(view.textInteractionFlags() & Qt::TextSelectableByMouse);
    EXPECT_EQ(view.accessibleName(), row.words);
    const QString html = view.text();
    EXPECT_FALSE(html.contains(QLatin1Char('*')));
    EXPECT_FALSE(html.contains(QLatin1Char('`')));
    if (row.css != nullptr) {
      EXPECT_TRUE(html.contains(QLatin1String(row.css))) << html.toStdString();
    } else {
      for (const char* styled : {"font-weight", "font-style", "monospace"}) {
        EXPECT_FALSE(html.contains(QLatin1String(styled))) << html.toStdString();
      }
    }
  }
}

TEST(FormattedMarkdownText, BaseStyleColoursEveryRun) {
  TextStyle base;
  base.color = 0xFF112233;
  FormattedMarkdownText view("x **y**", base);
  EXPECT_EQ(view.text().count(QStringLiteral("color:rgba(17, 34, 51, 255)")), 2)
      << view.text().toStdString();
  view.setContent("z");
  EXPECT_EQ(view.accessibleName(), "z");
}

}  // namespace
}  // namespace quorvel::widgets

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
