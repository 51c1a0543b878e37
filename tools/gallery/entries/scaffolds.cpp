// Gallery entries of the page scaffolds: the desktop page scaffold with its header, the tool
// app bar, the web shell with its sidebar (expanded and collapsed) and the tool screen pieces.
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <memory>
#include <vector>

#include "gallery/gallery_registry.h"
#include "shared/scaffolds_qt/desktop_page_scaffold.h"
#include "shared/scaffolds_qt/page_app_bar.h"
#include "shared/scaffolds_qt/tool_pieces.h"
#include "shared/scaffolds_qt/web_responsive_scaffold.h"

namespace quorvel {
namespace {

std::unique_ptr<QWidget> sampleBody(const QString& text) {
  auto body = std::make_unique<QLabel>(text);
  body->setWordWrap(true);
  body->setAlignment(Qt::AlignTop | Qt::AlignLeading);
  return body;
}

std::unique_ptr<QWidget> toolColumn() {
  auto column = std::make_unique<QWidget>();
  auto* layout = new QVBoxLayout(column.get());  // owned by the column
  layout->addWidget(new ToolIntro(QStringLiteral("Paste a text and choose a language.")));
  layout->addWidget(new ToolSection(QStringLiteral("Source"), sampleBody(QStringLiteral("...")),
                                    24, QStringLiteral("The text to translate")));
  std::vector<std::unique_ptr<QWidget>> actions;
  actions.push_back(std::make_unique<QPushButton>(QStringLiteral("Retry")));
  layout->addWidget(new ToolNotice(62163, QStringLiteral("Translation failed"),
                                   QStringLiteral("Check the connection and try again."),
                                   std::move(actions), scaffolds::ToolNoticeTone::error));
  layout->addWidget(new ToolNotice(62163, QStringLiteral("Tip"),
                                   QStringLiteral("Longer texts take a little longer."), {},
                                   scaffolds::ToolNoticeTone::neutral));
  auto* busy = new ToolPrimaryButton(QStringLiteral("Translate"), 62163, [] {});
  busy->setBusy(true, QStringLiteral("Translating..."));
  layout->addWidget(new ToolPrimaryButton(QStringLiteral("Translate"), 62163, [] {}));
  layout->addWidget(busy);
  return column;
}

const GalleryRegistrar kDesktopPage{"scaffolds_desktop_page", [] {
    auto page = std::make_unique<DesktopPageScaffold>(
        sampleBody(QStringLiteral("Page body in the centred column.")), layout::PageWidth::form);
    auto bar = std::make_unique<PageAppBar>(QStringLiteral("Settings"));
    bar->addAction(new QPushButton(QStringLiteral("Save")));
    page->setAppBar(std::move(bar));
    ScaffoldNavigation navigation;
    navigation.route = {true, false, false, true};
    page->setNavigation(std::move(navigation));
    page->setMinimumHeight(360);
    return page;
}};

const GalleryRegistrar kToolScreen{"scaffolds_tool_screen", [] {
    auto page = std::make_unique<DesktopPageScaffold>(toolColumn(), layout::PageWidth::form);
    page->setAppBar(buildToolAppBar(page.get(), [] {}, QStringLiteral("Translator")));
    page->setMinimumHeight(640);
    return page;
}};

const GalleryRegistrar kWebShell{"scaffolds_web_shell", [] {
    auto shell = std::make_unique<WebResponsiveScaffold>(
        0, [](int) {}, sampleBody(QStringLiteral("Home content")), [](std::string_view) {},
        true);
    shell->setMinimumHeight(720);
    return shell;
}};

const GalleryRegistrar kWebShellCollapsed{"scaffolds_web_shell_collapsed", [] {
    auto shell = std::make_unique<WebResponsiveScaffold>(
        1, [](int) {}, sampleBody(QStringLiteral("Files content")), [](std::string_view) {},
        false);
    shell->collapseSidebar();
    shell->setMinimumHeight(720);
    return shell;
}};

}  // namespace
}  // namespace quorvel
