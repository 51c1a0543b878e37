#pragma once

#include <QLineEdit>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "features/archive/presentation/screens/zip_archive_controller.h"
#include "shared/styles/brightness.h"

class QAction;
class QBoxLayout;
class QLabel;
class QProgressBar;
class QPushButton;
class QToolButton;
class QVBoxLayout;

namespace quorvel {
class DesktopPageScaffold;
class PageAppBar;
}

namespace quorvel::archive {

class ResponsivePair;

// Where the screen's back button leads.
struct ZipArchiveNavigation {
    // Whether a page lies under this one; none: never.
    std::function<bool()> canPop;
    std::function<void()> pop;
    std::function<void(const std::string& location)> go;
};

// The app's ZIP tool at "/tools/zip": bundles chosen files into a new ZIP (with an optional
// password) and saves it, or opens a ZIP, lists what is inside and extracts its files into a
// new folder. All archive work is done in memory by the ZIP archive service on a one-shot
// background worker; the state and the handlers live in ZipArchiveController.
class ZipArchiveScreen : public QWidget {
public:
    // Below this width of the body the summary panel stands under the workspace.
    static constexpr int kSideBySideMinWidth = 860;
    static constexpr int kBodyMaxWidth = 1180;
    static constexpr int kPanelGap = 20;
    static constexpr int kWorkspaceParts = 7;
    static constexpr int kPanelParts = 4;
    // Inspections with more entries list them in a scrolling box of their own.
    static constexpr std::size_t kMaxInlineRows = 8;
    static constexpr int kEntryListMaxHeight = 330;
    // Where the back button goes when no page lies under this one.
    static constexpr const char* kToolsLocation = "/tools";

    ZipArchiveScreen(ZipArchiveDependencies dependencies, ZipArchiveNavigation navigation, QWidget* parent = nullptr);
    ~ZipArchiveScreen() override;
    ZipArchiveScreen(const ZipArchiveScreen&) = delete;
    ZipArchiveScreen& operator=(const ZipArchiveScreen&) = delete;

    ZipArchiveController& controller() const { return *controller_; }

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void refresh();
    // Builds again when the theme in effect here changed since the last build.
    void syncTheme();
    void rebuildWorkspace();
    void rebuildPanel();
    void goBack();
    QWidget* buildCreateWorkspace();
    QWidget* buildExtractWorkspace();
    QWidget* buildPasswordRow(const char* label, QPushButton* beside, QWidget* parent);
    QWidget* buildBanner(const std::optional<std::string>& text, bool error, QWidget* parent);

    std::shared_ptr<ZipArchiveController> controller_;
    ZipArchiveNavigation navigation_;
    DesktopPageScaffold* scaffold_ = nullptr;
    QLabel* headerTitle_ = nullptr;
    QLabel* headerSubtitle_ = nullptr;
    QPushButton* createTab_ = nullptr;
    QPushButton* extractTab_ = nullptr;
    ResponsivePair* pair_ = nullptr;
    QWidget* workspace_ = nullptr;
    QWidget* panel_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QVBoxLayout* bannerBox_ = nullptr;
    QWidget* banner_ = nullptr;
    // The two text fields outlive every rebuild of the workspace.
    QWidget* fieldStash_ = nullptr;
    QLineEdit* nameField_ = nullptr;
    QLineEdit* passwordField_ = nullptr;
    QAction* passwordToggle_ = nullptr;
    QAction* passwordIcon_ = nullptr;
    QToolButton* back_ = nullptr;
    PageAppBar* appBar_ = nullptr;
    std::optional<Brightness> builtFor_;
};

}  // namespace quorvel::archive
