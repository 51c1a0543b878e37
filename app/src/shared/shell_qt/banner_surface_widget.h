#pragma once

#include <QWidget>

#include <functional>
#include <string>
#include <string_view>

#include "shared/shell/shell_notices.h"

namespace quorvel::shell_qt {

// The strip the shell shows above every screen while offline or just back online: icon, bold
// title and optional detail on at most two lines, cut with an ellipsis.
class BannerSurfaceWidget : public QWidget {
public:
    // Turns an English source text into the current UI language; empty keeps English.
    using Translate = std::function<std::string(std::string_view english)>;

    explicit BannerSurfaceWidget(shell::BannerContent content, Translate translate = {}, QWidget* parent = nullptr);

    void setContent(shell::BannerContent content);
    // Title and detail as shown, separated by two blanks.
    QString shownText() const;
    QSize sizeHint() const override;
    int heightForWidth(int width) const override;
    bool hasHeightForWidth() const override { return true; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString translated(const std::string& english) const;
    int textHeight(int textWidth) const;

    shell::BannerContent content_;
    Translate translate_;
};

}  // namespace quorvel::shell_qt
