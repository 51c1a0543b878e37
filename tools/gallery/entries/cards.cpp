// Gallery entries of the feature cards, the assistant panel kit, chat reply parts and guide.
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <memory>

#include "gallery/gallery_registry.h"
#include "shared/assistant_qt/assistant_guide_sheet.h"
#include "shared/assistant_qt/chat_reply_parts.h"
#include "shared/assistant_qt/markdown_html.h"
#include "shared/assistant_qt/stellaro_frames.h"
#include "shared/assistant_qt/stellaro_pills.h"
#include "shared/assistant_qt/stellaro_surfaces.h"
#include "shared/cards_qt/document_source_row.h"
#include "shared/cards_qt/risk_banner.h"
#include "shared/cards_qt/template_preview_actions.h"
#include "shared/cards_qt/workspace_create_tile.h"
#include "shared/cards_qt/workspace_library_card.h"

namespace {

using quorvel::GalleryRegistrar;
using quorvel::GalleryWidthMode;
using namespace quorvel::cards;
using namespace quorvel::assistant;

std::unique_ptr<QWidget> cardPair() {
    auto host = std::make_unique<QWidget>();
    auto* row = new QHBoxLayout(host.get());
    quorvel::WorkspaceCardItem item;
    item.id = "1";
    item.title = "Quarterly budget";
    item.fileName = "budget.xlsx";
    item.sourceLabel = "Finance";
    item.isFavourite = true;
    for (const bool selected : {false, true}) {
        auto* card = new WorkspaceLibraryCard(item, selected, selected, "Edited 2 hours ago", {}, nullptr, host.get());
        card->setFixedSize(180, 200);
        row->addWidget(card);
    }
    row->addStretch(1);
    return host;
}

const GalleryRegistrar kTemplateActions{"cards_template_preview_actions", [] {
    return std::make_unique<TemplatePreviewActions>(nullptr, [] {});
}};
const GalleryRegistrar kRiskBanner{"cards_archive_risk_banner", [] {
    return std::unique_ptr<QWidget>(RiskBanner::archiveRisk(
        quorvel::Brightness::light, "This archive holds programs or scripts. Open its files only if you trust the sender."));
}};
const GalleryRegistrar kLibraryCard{"cards_workspace_library_card", cardPair, GalleryWidthMode::fixed};
const GalleryRegistrar kDocumentRow{"cards_document_source_row", [] {
    return std::make_unique<DocumentSourceRow>(DocumentRowData{"Lease agreement", "lease.pdf", "application/pdf", "2.4 MB"},
                                               true, [] {});
}};
const GalleryRegistrar kCreateTile{"cards_workspace_create_tile", [] {
    return std::make_unique<WorkspaceCreateTile>("description", "Document", "Write and format text", [] {});
}};
const GalleryRegistrar kHeroPanel{"assistant_hero_panel", [] {
    std::vector<QWidget*> chips = {new StellaroMetricPill("open", "4", 0xFF173CFF),
                                   new StellaroStatusBadge("Running", 0xFF059669, std::string("bolt"))};
    return std::make_unique<StellaroHeroPanel>("smart_toy", "Agent inbox", "Results of your agents wait here.",
                                               0xFF173CFF, chips, nullptr);
}};
const GalleryRegistrar kSectionHeader{"assistant_section_header", [] {
    return std::make_unique<StellaroSectionHeader>("psychology", "Memory", "What the assistant keeps", std::nullopt);
}};
const GalleryRegistrar kFilterPills{"assistant_filter_pills", [] {
    auto host = std::make_unique<QWidget>();
    auto* row = new QHBoxLayout(host.get());
    row->addWidget(new StellaroFilterPill("All", 12, true, [] {}, 0xFF173CFF, host.get()));
    row->addWidget(new StellaroFilterPill("Done", 3, false, [] {}, 0xFF173CFF, host.get()));
    row->addWidget(new StellaroBrandIcon(32, host.get()));
    row->addStretch(1);
    return host;
}, GalleryWidthMode::fixed};
const GalleryRegistrar kEmptyMemory{"assistant_empty_memory", [] { return makeEmptyMemoryState(); }};
const GalleryRegistrar kReplyParts{"assistant_reply_parts", [] {
    auto host = std::make_unique<QWidget>();
    auto* column = new QVBoxLayout(host.get());
    quorvel::TextStyle base;
    base.size = 14.0;
    base.color = 0xFF64748B;
    auto* answer = new QLabel(toHtml(quorvel::parseInlineMarkdown(
                                  "## Summary\n- **Rent** is due on the *first* day\n- Deposit: `2 months`", base)),
                              host.get());
    answer->setTextFormat(Qt::RichText);
    column->addWidget(answer);
    column->addWidget(new ReplyErrorText(std::string("The answer could not be completed."), "", host.get()));
    column->addWidget(new SourceChips({{"Lease agreement.pdf", "The tenant pays...", std::nullopt, std::nullopt, std::nullopt},
                                       {"Lease agreement.pdf", "", 2, 4, std::nullopt},
                                       {"House rules.docx", "", std::nullopt, std::nullopt, 3}},
                                      host.get()));
    return host;
}};
const GalleryRegistrar kGuideSheet{"assistant_guide_sheet", [] {
    auto sheet = std::make_unique<AssistantGuideSheet>(quorvel::AssistantKind::aiHub);
    sheet->setMinimumHeight(900);
    return sheet;
}};

}  // namespace
