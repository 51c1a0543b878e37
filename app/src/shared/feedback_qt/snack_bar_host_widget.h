#pragma once

#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>
#include <string>

#include "shared/feedback/snack_bar_host.h"

class QHBoxLayout;
class QLabel;
class QPushButton;

namespace quorvel::feedback {

// The floating snack bar of one window: a child of the window that places itself at the bottom
// centre and follows the window's size. Timing is the Qt-free SnackBarHost's.
class SnackBarHostWidget final : public QWidget {
public:
    // Floating margins when the snack bar spans the window.
    static constexpr int kSideMargin = 15;
    static constexpr int kBottomMargin = 10;

    SnackBarHostWidget(Scheduler& scheduler, QWidget& window);
    ~SnackBarHostWidget() override;

    SnackBarHost& host() { return *host_; }
    QPushButton* actionButton() const { return action_; }
    QLabel* messageLabel() const { return message_; }

    // The host of the window `context` belongs to, or null.
    static SnackBarHostWidget* of(QWidget* context);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void render(const ShownSnackBar* bar);
    void place();

    QPointer<QWidget> window_;
    std::unique_ptr<SnackBarHost> host_;
    QLabel* glyph_ = nullptr;
    QLabel* message_ = nullptr;
    QPushButton* action_ = nullptr;
    std::optional<double> barWidth_;
};

SnackBarId showAppSnackBarOn(SnackBarHostWidget& host, SnackBarContent content, SnackBarOptions options = {});
// Nothing when the context's window has no snack bar host.
std::optional<SnackBarId> showAppSnackBar(QWidget* context, SnackBarContent content, SnackBarOptions options = {});
std::optional<SnackBarId> showErrorSnackBar(QWidget* context, std::string message,
                                            Scheduler::Duration duration = kDefaultSnackBarDuration);
std::optional<SnackBarId> showSuccessSnackBar(QWidget* context, std::string message);
std::optional<SnackBarId> showInfoSnackBar(QWidget* context, std::string message);
// The window of `context` is at least the desktop breakpoint wide.
bool isWideSurface(const QWidget* context);

}  // namespace quorvel::feedback
