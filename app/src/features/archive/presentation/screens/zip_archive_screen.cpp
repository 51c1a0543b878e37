#include "features/archive/presentation/screens/zip_archive_screen.h"

#include <QAbstractListModel>
#include <QAction>
#include <QEvent>
#include <QFrame>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QVBoxLayout>

#include <utility>

#include "features/archive/presentation/screens/zip_archive_naming.h"
#include "features/archive/presentation/widgets/elided_label.h"
#include "features/archive/presentation/widgets/responsive_pair.h"
#include "shared/cards_qt/label_style.h"
#include "shared/cards_qt/rounded_box.h"
#include "shared/icons_qt/icon_font.h"
#include "shared/layout/page_insets.h"
#include "shared/layout/tool_app_bar_style.h"
#include "shared/scaffolds_qt/desktop_page_scaffold.h"
#include "shared/scaffolds_qt/page_app_bar.h"
#include "shared/styles_qt/qt_color.h"
#include "shared/styles_qt/theme_host.h"

namespace quorvel::archive {
namespace {

using cards::uiText;

constexpr int kSurfaceRadius = 16;
constexpr int kSurfacePadding = 20;
constexpr double kBannerBorderOpacity = 0.45;
constexpr Argb kErrorRed = 0xFFDC2626;
constexpr Argb kSuccessGreen = 0xFF16A34A;

QString qText(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

Argb withAlpha(Argb color, double opacity) {
    const auto alpha = static_cast<std::uint32_t>(opacity * 255.0 + 0.5);
    return (color & 0x00FFFFFFu) | (alpha << 24);
}

DesignTokens tokensFor(const QWidget* widget) { return ThemeHost::tokensAt(widget); }

QLabel* styledLabel(const QString& text, const TextStyle& style, Argb color, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    cards::styleLabel(*label, style, color);
    return label;
}

QFrame* divider(QWidget* parent) {
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFixedHeight(1);
    line->setStyleSheet(QStringLiteral("QFrame { border: none; background: %1; }")
                            .arg(cards::cssColor(tokensFor(parent).divider())));
    return line;
}

// _Surface: a bordered card with curved corners; its content goes into the returned layout.
cards::RoundedBox* surface(QWidget* parent, QVBoxLayout*& content) {
    auto* box = new cards::RoundedBox(parent);
    const DesignTokens tokens = tokensFor(parent);
    box->setLook({tokens.surface(), tokens.border(), static_cast<double>(kSurfaceRadius), kTransparent, QMargins()});
    content = new QVBoxLayout(box);
    content->setContentsMargins(kSurfacePadding, kSurfacePadding, kSurfacePadding, kSurfacePadding);
    content->setSpacing(12);
    return box;
}

// _SectionTitle: a bold title at the left and one button at the right.
QWidget* sectionTitle(const QString& title, QWidget* trailing, QWidget* parent) {
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    const DesignTokens tokens = tokensFor(parent);
    TextStyle style = tokens.titleM();
    style.weight = 700;
    layout->addWidget(styledLabel(title, style, tokens.onSurface(), row), 1);
    trailing->setParent(row);
    layout->addWidget(trailing);
    return row;
}

// _EmptyState: icon, title and message centred one under the other.
QWidget* emptyState(std::string_view icon, const QString& title, const QString& message, QWidget* parent) {
    auto* box = new QWidget(parent);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 24, 0, 24);
    layout->setSpacing(8);
    const DesignTokens tokens = tokensFor(parent);
    layout->addWidget(icons::makeIconLabel(icon, 40, toQColor(tokens.slate400()), box).release(), 0, Qt::AlignHCenter);
    TextStyle titleStyle = tokens.titleM();
    titleStyle.weight = 600;
    QLabel* titleLabel = styledLabel(title, titleStyle, tokens.onSurface(), box);
    titleLabel->setAlignment(Qt::AlignHCenter);
    layout->addWidget(titleLabel);
    QLabel* messageLabel = styledLabel(message, tokens.bodyS(), tokens.onSurfaceVariant(), box);
    messageLabel->setAlignment(Qt::AlignHCenter);
    messageLabel->setWordWrap(true);
    layout->addWidget(messageLabel);
    return box;
}

// _FileRow: the name on one line, the size, and a remove button when given an action.
QWidget* fileRow(const std::string& name, std::uint64_t size, std::function<void()> onRemove, bool enabled,
                 QWidget* parent) {
    auto* row = new QWidget(parent);
    row->setObjectName(QStringLiteral("zip_file_row"));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 4, 0, 4);
    layout->setSpacing(12);
    const DesignTokens tokens = tokensFor(parent);
    layout->addWidget(
        icons::makeIconLabel("insert_drive_file", 20, toQColor(tokens.slate500()), row).release());
    auto* nameLabel = new ElidedLabel(qText(name), row);
    nameLabel->setObjectName(QStringLiteral("zip_file_name"));
    cards::styleLabel(*nameLabel, tokens.bodyM(), tokens.onSurface());
    layout->addWidget(nameLabel, 1);
    QLabel* sizeLabel = styledLabel(qText(formatArchiveBytes(size)), tokens.bodyS(), tokens.onSurfaceVariant(), row);
    sizeLabel->setObjectName(QStringLiteral("zip_file_size"));
    layout->addWidget(sizeLabel);
    if (onRemove) {
        auto* remove = new QToolButton(row);
        remove->setObjectName(QStringLiteral("zip_file_remove"));
        remove->setIcon(icons::makeIcon("close", 18, toQColor(tokens.slate500())));
        remove->setAutoRaise(true);
        remove->setToolTip(uiText("Remove"));
        remove->setAccessibleName(remove->toolTip());
        remove->setEnabled(enabled);
        QObject::connect(remove, &QToolButton::clicked, row, [onRemove = std::move(onRemove)] { onRemove(); });
        layout->addWidget(remove);
    }
    return row;
}

// The entries of a large inspection, read by the list view only for the rows it shows.
class InspectionModel : public QAbstractListModel {
public:
    static constexpr int kSizeRole = Qt::UserRole + 1;

    InspectionModel(std::vector<ZipEntryInfo> entries, QObject* parent)
        : QAbstractListModel(parent), entries_(std::move(entries)) {}

    int rowCount(const QModelIndex& parent) const override {
        return parent.isValid() ? 0 : static_cast<int>(entries_.size());
    }
    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid() || index.row() >= static_cast<int>(entries_.size())) {
            return {};
        }
        const ZipEntryInfo& entry = entries_[static_cast<std::size_t>(index.row())];
        if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole) {
            return qText(entry.path);
        }
        if (role == kSizeRole) {
            return qText(formatArchiveBytes(entry.size));
        }
        return {};
    }

private:
    std::vector<ZipEntryInfo> entries_;
};

// Paints one entry like a file row: the path cut with an ellipsis, the size at the right.
class InspectionDelegate : public QStyledItemDelegate {
public:
    InspectionDelegate(Argb text, Argb muted, QObject* parent)
        : QStyledItemDelegate(parent), text_(text), muted_(muted) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        painter->save();
        const QRect area = option.rect.adjusted(4, 0, -4, 0);
        const QString size = index.data(InspectionModel::kSizeRole).toString();
        const QFontMetrics metrics(option.font);
        const int sizeWidth = metrics.horizontalAdvance(size);
        painter->setPen(toQColor(muted_));
        painter->drawText(area, static_cast<int>(Qt::AlignRight | Qt::AlignVCenter), size);
        const QRect nameArea = area.adjusted(0, 0, -(sizeWidth + 12), 0);
        painter->setPen(toQColor(text_));
        painter->drawText(nameArea, static_cast<int>(Qt::AlignLeft | Qt::AlignVCenter),
                          metrics.elidedText(index.data().toString(), Qt::ElideRight, nameArea.width()));
        painter->restore();
    }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& /*index*/) const override {
        return {0, QFontMetrics(option.font).height() + 16};
    }

private:
    Argb text_;
    Argb muted_;
};

// _MessageBanner: a box with an icon in the colour and the text; the border is the colour at
// 45 % opacity.
QWidget* messageBanner(const QString& text, std::string_view icon, Argb color, QWidget* parent) {
    auto* box = new cards::RoundedBox(parent);
    box->setLook({withAlpha(color, 0.08), withAlpha(color, kBannerBorderOpacity), 12.0, kTransparent, QMargins()});
    auto* layout = new QHBoxLayout(box);
    layout->setContentsMargins(16, 12, 16, 12);
    layout->setSpacing(12);
    layout->addWidget(icons::makeIconLabel(icon, 20, toQColor(color), box).release(), 0, Qt::AlignTop);
    QLabel* label = styledLabel(text, tokensFor(parent).bodyM(), color, box);
    label->setObjectName(QStringLiteral("zip_banner_text"));
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(label, 1);
    box->setAccessibleName(text);
    return box;
}

// _Metric: label at the left, bold value at the right.
QWidget* metricRow(const QString& label, const QString& value, const char* valueName, QWidget* parent) {
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 4, 0, 4);
    const DesignTokens tokens = tokensFor(parent);
    layout->addWidget(styledLabel(label, tokens.bodyM(), tokens.onSurfaceVariant(), row), 1);
    TextStyle bold = tokens.bodyM();
    bold.weight = 700;
    QLabel* valueLabel = styledLabel(value, bold, tokens.onSurface(), row);
    valueLabel->setObjectName(QString::fromLatin1(valueName));
    layout->addWidget(valueLabel);
    return row;
}

}  // namespace

ZipArchiveScreen::ZipArchiveScreen(ZipArchiveDependencies dependencies, ZipArchiveNavigation navigation,
                                   QWidget* parent)
    : QWidget(parent), navigation_(std::move(navigation)) {
    setObjectName(QStringLiteral("ZipArchiveScreen"));
    if (!dependencies.translate) {
        dependencies.translate = [](std::string_view english) { return uiText(english).toStdString(); };
    }
    controller_ = ZipArchiveController::create(std::move(dependencies));

    // The two fields keep their text, focus and cursor through every rebuild of the workspace.
    fieldStash_ = new QWidget(this);
    fieldStash_->hide();
    nameField_ = new QLineEdit(qText(controller_->state().nameField), fieldStash_);
    nameField_->setObjectName(QStringLiteral("zip_name_field"));
    connect(nameField_, &QLineEdit::textEdited, this,
            [this](const QString& text) { controller_->setNameField(text.toStdString()); });
    passwordField_ = new QLineEdit(fieldStash_);
    passwordField_->setObjectName(QStringLiteral("zip_password_field"));
    passwordField_->setInputMethodHints(Qt::ImhSensitiveData | Qt::ImhNoPredictiveText | Qt::ImhNoAutoUppercase);
    passwordIcon_ = passwordField_->addAction(QIcon(), QLineEdit::LeadingPosition);
    passwordToggle_ = passwordField_->addAction(QIcon(), QLineEdit::TrailingPosition);
    passwordToggle_->setObjectName(QStringLiteral("zip_password_toggle"));
    connect(passwordToggle_, &QAction::triggered, this, [this] { controller_->togglePasswordHidden(); });
    connect(passwordField_, &QLineEdit::textEdited, this,
            [this](const QString& text) { controller_->setPasswordField(text.toStdString()); });

    // Body: one scrolling column, at most kBodyMaxWidth wide and centred.
    auto* scroll = new QScrollArea();
    scroll->setObjectName(QStringLiteral("zip_body_scroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // The page background of the scaffold shows through.
    scroll->setStyleSheet(QStringLiteral("QScrollArea#zip_body_scroll { background: transparent; }"));
    scroll->viewport()->setAutoFillBackground(false);
    auto* page = new QWidget(scroll);
    auto* pageRow = new QHBoxLayout(page);
    pageRow->setContentsMargins(0, 0, 0, 24);
    auto* column = new QWidget(page);
    column->setMaximumWidth(kBodyMaxWidth);
    pageRow->addStretch(0);
    pageRow->addWidget(column, 1);
    pageRow->addStretch(0);
    auto* body = new QVBoxLayout(column);
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(20);
    scroll->setWidget(page);
    page->setAutoFillBackground(false);  // setWidget turned it on

    // _Header.
    auto* header = new QWidget(column);
    auto* headerLayout = new QVBoxLayout(header);
    headerLayout->setContentsMargins(0, 0, 0, 0);
    headerLayout->setSpacing(4);
    headerTitle_ = new QLabel(header);
    headerTitle_->setObjectName(QStringLiteral("zip_header_title"));
    headerSubtitle_ = new QLabel(header);
    headerSubtitle_->setObjectName(QStringLiteral("zip_header_subtitle"));
    headerSubtitle_->setWordWrap(true);
    headerLayout->addWidget(headerTitle_);
    headerLayout->addWidget(headerSubtitle_);
    body->addWidget(header);

    // _ModeSwitch.
    auto* modes = new QWidget(column);
    auto* modeRow = new QHBoxLayout(modes);
    modeRow->setContentsMargins(0, 0, 0, 0);
    modeRow->setSpacing(8);
    const auto makeTab = [&](const char* name, std::string_view label, const char* icon, ArchiveMode mode) {
        auto* tab = new QPushButton(uiText(label), modes);
        tab->setObjectName(QString::fromLatin1(name));
        tab->setProperty("zipIcon", QString::fromLatin1(icon));
        tab->setCheckable(true);
        tab->setAccessibleDescription(uiText(label));
        connect(tab, &QPushButton::clicked, this, [this, mode] {
            if (!controller_->state().busy) {
                controller_->changeMode(mode);
            }
        });
        modeRow->addWidget(tab, 1);
        return tab;
    };
    createTab_ = makeTab("zip_mode_create", "Create ZIP", "folder_zip", ArchiveMode::zip);
    extractTab_ = makeTab("zip_mode_extract", "Extract ZIP", "unarchive", ArchiveMode::unzip);
    body->addWidget(modes);

    pair_ = new ResponsivePair(kSideBySideMinWidth, kWorkspaceParts, kPanelParts, kPanelGap, column);
    body->addWidget(pair_);

    progress_ = new QProgressBar(column);
    progress_->setObjectName(QStringLiteral("zip_progress"));
    progress_->setRange(0, 0);
    progress_->setTextVisible(false);
    progress_->setFixedHeight(4);
    body->addWidget(progress_);

    auto* banners = new QWidget(column);
    bannerBox_ = new QVBoxLayout(banners);
    bannerBox_->setContentsMargins(0, 0, 0, 0);
    bannerBox_->setSpacing(12);
    body->addWidget(banners);
    body->addStretch(1);

    scaffold_ = new DesktopPageScaffold(std::unique_ptr<QWidget>(scroll), layout::PageWidth::wide, this);
    auto appBar = std::make_unique<PageAppBar>(uiText("ZIP workspace"));
    back_ = new QToolButton();
    back_->setObjectName(QStringLiteral("zip_back"));
    back_->setAutoRaise(true);
    back_->setToolTip(uiText("Back"));
    back_->setAccessibleName(back_->toolTip());
    connect(back_, &QToolButton::clicked, this, [this] { goBack(); });
    appBar->setLeading(back_);
    appBar_ = appBar.get();
    scaffold_->setAppBar(std::move(appBar));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scaffold_);

    controller_->setListener([this] { refresh(); });
    refresh();
}

ZipArchiveScreen::~ZipArchiveScreen() { controller_->close(); }

void ZipArchiveScreen::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ParentChange ||
        event->type() == QEvent::StyleChange) {
        syncTheme();
    }
}

void ZipArchiveScreen::showEvent(QShowEvent* event) {
    syncTheme();
    QWidget::showEvent(event);
}

void ZipArchiveScreen::syncTheme() {
    if (builtFor_ && *builtFor_ != ThemeHost::brightnessAt(this)) {
        refresh();
    }
}

void ZipArchiveScreen::goBack() {
    if (navigation_.canPop && navigation_.pop && navigation_.canPop()) {
        navigation_.pop();
    } else if (navigation_.go) {
        navigation_.go(kToolsLocation);
    }
}

void ZipArchiveScreen::refresh() {
    builtFor_ = ThemeHost::brightnessAt(this);
    const DesignTokens tokens = tokensFor(this);
    const ZipArchiveScreenState& state = controller_->state();
    const bool zip = state.mode == ArchiveMode::zip;
    cards::styleLabel(*headerTitle_, tokens.headingS(), tokens.onSurface());
    cards::styleLabel(*headerSubtitle_, tokens.bodyM(), tokens.onSurfaceVariant());
    const auto barStyle = layout::ToolAppBarStyle::forTheme(tokens.isDark(), true);
    appBar_->setBackground(toQColor(barStyle.background));
    back_->setIcon(icons::makeIcon("arrow_back", 22, toQColor(barStyle.iconColor)));
    passwordIcon_->setIcon(icons::makeIcon("lock", 18, toQColor(tokens.slate500())));
    headerTitle_->setText(uiText(zip ? "Zip files" : "Open a zip"));
    headerSubtitle_->setText(uiText(zip ? "Bundle documents into one .zip, with a password if you want one."
                                        : "See what is inside before you unpack it."));

    for (QPushButton* tab : {createTab_, extractTab_}) {
        const bool selected = (tab == createTab_) == zip;
        tab->setIcon(icons::makeIcon(tab->property("zipIcon").toString().toStdString(), 18,
                                     toQColor(selected ? tokens.primary() : tokens.slate500())));
        tab->setChecked(selected);
        tab->setEnabled(!state.busy);
        tab->setStyleSheet(
            QStringLiteral("QPushButton { background: %1; color: %2; border: 1px solid %3; border-radius: 12px;"
                           " padding: 10px 16px; font-weight: %4; }")
                .arg(cards::cssColor(selected ? withAlpha(tokens.primary(), 0.10) : tokens.surface()),
                     cards::cssColor(selected ? tokens.primary() : tokens.onSurface()),
                     cards::cssColor(selected ? tokens.primary() : tokens.border()), selected ? "700" : "500"));
        // Half opacity while busy: the tabs do nothing then.
        auto* effect = new QGraphicsOpacityEffect(tab);
        effect->setOpacity(state.busy ? 0.5 : 1.0);
        tab->setGraphicsEffect(effect);
    }

    if (nameField_->text().toStdString() != state.nameField) {
        nameField_->setText(qText(state.nameField));
    }
    if (passwordField_->text().toStdString() != state.passwordField) {
        passwordField_->setText(qText(state.passwordField));
    }
    // The fields pass from one card to the next, so their text colour is set here, not inherited.
    const QString fieldStyle = QStringLiteral("QLineEdit { color: %1; lineedit-password-character: 8226; }")
                                   .arg(cards::cssColor(tokens.onSurface()));
    nameField_->setStyleSheet(fieldStyle);
    passwordField_->setStyleSheet(fieldStyle);
    passwordField_->setEchoMode(state.passwordHidden ? QLineEdit::Password : QLineEdit::Normal);
    passwordToggle_->setIcon(
        icons::makeIcon(state.passwordHidden ? "visibility" : "visibility_off", 18, toQColor(tokens.slate500())));
    // These two tooltips stay as written.
    passwordToggle_->setToolTip(state.passwordHidden ? QStringLiteral("Show password") : QStringLiteral("Hide password"));
    passwordToggle_->setText(passwordToggle_->toolTip());

    rebuildWorkspace();
    rebuildPanel();
    progress_->setVisible(state.busy);

    if (banner_ != nullptr) {
        bannerBox_->removeWidget(banner_);
        banner_->hide();
        banner_->deleteLater();
        banner_ = nullptr;
    }
    if (state.errorMessage || state.successMessage) {
        banner_ = new QWidget(bannerBox_->parentWidget());
        auto* layout = new QVBoxLayout(banner_);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(12);
        if (state.errorMessage) {
            QWidget* error = messageBanner(uiText(*state.errorMessage), "error_outline", kErrorRed, banner_);
            error->setObjectName(QStringLiteral("zip_error_banner"));
            layout->addWidget(error);
        }
        if (state.successMessage) {
            QWidget* success =
                messageBanner(uiText(*state.successMessage), "check_circle_outline", kSuccessGreen, banner_);
            success->setObjectName(QStringLiteral("zip_success_banner"));
            layout->addWidget(success);
        }
        bannerBox_->addWidget(banner_);
    }
}

void ZipArchiveScreen::rebuildWorkspace() {
    // Take the lasting fields out before the old card goes.
    nameField_->setParent(fieldStash_);
    passwordField_->setParent(fieldStash_);
    QWidget* next = controller_->state().mode == ArchiveMode::zip ? buildCreateWorkspace() : buildExtractWorkspace();
    next->setObjectName(QStringLiteral("zip_workspace"));
    pair_->setFirst(next);
    workspace_ = next;
}

QWidget* ZipArchiveScreen::buildPasswordRow(const char* label, QPushButton* beside, QWidget* parent) {
    auto* box = new QWidget(parent);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    const DesignTokens tokens = tokensFor(parent);
    QLabel* caption = styledLabel(uiText(label), tokens.labelM(), tokens.onSurfaceVariant(), box);
    caption->setObjectName(QStringLiteral("zip_password_label"));
    layout->addWidget(caption);
    auto* row = new QHBoxLayout();
    row->setSpacing(12);
    passwordField_->setParent(box);
    passwordField_->setAccessibleName(caption->text());
    passwordField_->show();
    row->addWidget(passwordField_, 1);
    if (beside != nullptr) {
        beside->setParent(box);
        row->addWidget(beside);
    }
    layout->addLayout(row);
    return box;
}

QWidget* ZipArchiveScreen::buildCreateWorkspace() {
    const ZipArchiveScreenState& state = controller_->state();
    const DesignTokens tokens = tokensFor(this);
    QVBoxLayout* content = nullptr;
    cards::RoundedBox* card = surface(this, content);

    auto* add = new QPushButton(uiText("Add files"));
    add->setObjectName(QStringLiteral("zip_add_files"));
    add->setEnabled(!state.busy);
    connect(add, &QPushButton::clicked, this, [this] { static_cast<void>(controller_->pickFiles()); });
    content->addWidget(sectionTitle(uiText("Files to archive"), add, card));
    content->addWidget(divider(card));

    if (state.chosenFiles.empty()) {
        content->addWidget(emptyState("upload_file", uiText("Nothing added yet"),
                                      uiText("Pick as many documents, images or files as you like."), card));
    } else {
        for (std::size_t i = 0; i < state.chosenFiles.size(); ++i) {
            const ZipSourceFile& file = state.chosenFiles[i];
            content->addWidget(fileRow(
                file.name, file.bytes.size(), [this, i] { controller_->removeFile(i); }, !state.busy, card));
        }
    }
    content->addWidget(divider(card));

    content->addWidget(styledLabel(uiText("Name your zip"), tokens.labelM(), tokens.onSurfaceVariant(), card));
    auto* nameRow = new QHBoxLayout();
    nameRow->setSpacing(8);
    nameField_->setParent(card);
    nameField_->setAccessibleName(uiText("Name your zip"));
    nameField_->show();
    nameRow->addWidget(nameField_, 1);
    nameRow->addWidget(styledLabel(QStringLiteral(".zip"), tokens.bodyM(), tokens.onSurfaceVariant(), card));
    content->addLayout(nameRow);

    content->addWidget(buildPasswordRow("Password (optional)", nullptr, card));
    content->addWidget(
        styledLabel(uiText("The zip holds your files and nothing else."), tokens.bodyS(), tokens.onSurfaceVariant(), card));

    auto* create = new QPushButton(uiText("Create and save ZIP"), card);
    create->setObjectName(QStringLiteral("zip_create"));
    create->setEnabled(!state.busy && !state.chosenFiles.empty());
    connect(create, &QPushButton::clicked, this, [this] { static_cast<void>(controller_->createArchive()); });
    content->addWidget(create);
    return card;
}

QWidget* ZipArchiveScreen::buildExtractWorkspace() {
    const ZipArchiveScreenState& state = controller_->state();
    const DesignTokens tokens = tokensFor(this);
    QVBoxLayout* content = nullptr;
    cards::RoundedBox* card = surface(this, content);

    // "Choose ZIP", "Replace" and "Inspect" stay as written.
    auto* choose = new QPushButton(state.archiveBytes ? QStringLiteral("Replace") : QStringLiteral("Choose ZIP"));
    choose->setObjectName(QStringLiteral("zip_choose_archive"));
    choose->setEnabled(!state.busy);
    connect(choose, &QPushButton::clicked, this, [this] { static_cast<void>(controller_->pickArchive()); });
    content->addWidget(sectionTitle(uiText("Archive to extract"), choose, card));
    content->addWidget(divider(card));

    if (!state.archiveBytes) {
        content->addWidget(emptyState("folder_zip", uiText("No zip chosen"),
                                      uiText("Pick a .zip and Quorvel will list what is inside."), card));
        return card;
    }
    content->addWidget(fileRow(state.archiveName.value_or(std::string(kUnnamedArchiveLabel)),
                               state.archiveBytes->size(), {}, true, card));
    auto* inspect = new QPushButton(QStringLiteral("Inspect"));
    inspect->setObjectName(QStringLiteral("zip_inspect"));
    inspect->setEnabled(!state.busy);
    connect(inspect, &QPushButton::clicked, this, [this] { static_cast<void>(controller_->inspectArchive()); });
    content->addWidget(buildPasswordRow("Password, if required", inspect, card));

    if (!state.inspection) {
        return card;
    }
    const std::vector<ZipEntryInfo>& entries = state.inspection->entries;
    content->addWidget(divider(card));
    TextStyle headingStyle = tokens.titleSmall();
    headingStyle.weight = 700;
    content->addWidget(styledLabel(uiText("Inside this zip"), headingStyle, tokens.onSurface(), card));
    if (entries.size() > kMaxInlineRows) {
        auto* list = new QListView(card);
        list->setObjectName(QStringLiteral("zip_entry_list"));
        list->setModel(new InspectionModel(entries, list));
        list->setItemDelegate(new InspectionDelegate(tokens.onSurface(), tokens.onSurfaceVariant(), list));
        list->setUniformItemSizes(true);
        list->setFrameShape(QFrame::NoFrame);
        list->setSelectionMode(QAbstractItemView::NoSelection);
        list->setFocusPolicy(Qt::NoFocus);
        list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
        list->setMaximumHeight(kEntryListMaxHeight);
        list->setMinimumHeight(kEntryListMaxHeight);
        content->addWidget(list);
    } else {
        for (const ZipEntryInfo& entry : entries) {
            content->addWidget(fileRow(entry.path, entry.size, {}, true, card));
        }
    }
    content->addWidget(divider(card));
    auto* extract = new QPushButton(qText(extractButtonLabel(entries.size())), card);
    extract->setObjectName(QStringLiteral("zip_extract"));
    extract->setEnabled(!state.busy);
    connect(extract, &QPushButton::clicked, this, [this] { static_cast<void>(controller_->extractArchive()); });
    content->addWidget(extract);
    return card;
}

void ZipArchiveScreen::rebuildPanel() {
    const ZipArchiveScreenState& state = controller_->state();
    const DesignTokens tokens = tokensFor(this);
    QVBoxLayout* content = nullptr;
    cards::RoundedBox* card = surface(this, content);
    card->setObjectName(QStringLiteral("zip_summary_panel"));
    TextStyle headingStyle = tokens.titleM();
    headingStyle.weight = 700;
    content->addWidget(styledLabel(uiText("Summary"), headingStyle, tokens.onSurface(), card));
    content->addWidget(metricRow(uiText("Files"), QString::number(static_cast<qulonglong>(state.summaryFileCount())),
                              "zip_summary_files", card));
    content->addWidget(divider(card));
    content->addWidget(metricRow(uiText("Total size"), qText(formatArchiveBytes(state.summaryTotalBytes())),
                              "zip_summary_total", card));
    QLabel* note = styledLabel(uiText(state.mode == ArchiveMode::zip
                                          ? "Everything is zipped on this device — no upload."
                                          : "Unpacked on this device. Unsafe paths and links inside the archive are "
                                            "skipped."),
                               tokens.bodyS(), tokens.onSurfaceVariant(), card);
    note->setObjectName(QStringLiteral("zip_summary_note"));
    note->setWordWrap(true);
    content->addWidget(note);
    pair_->setSecond(card);
    panel_ = card;
}

}  // namespace quorvel::archive
