#pragma once

#include <QWidget>

#include "shared/badges/file_badge_style.h"
#include "shared/badges/file_type_badge_geometry.h"
#include "shared/badges/file_type_badge_info.h"

namespace quorvel::badges {

// Font family of the Lucide icon font that the application ships and registers.
inline constexpr const char* kIconFontFamily = "lucide";

// A page-shaped badge in the kind's strong colour, glyph on top and label at the bottom.
class FileBadgeWidget : public QWidget {
public:
    explicit FileBadgeWidget(FileBadgeSettings settings, QWidget* parent = nullptr);

    const FileBadgeLook& look() const { return look_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    FileBadgeLook look_;
};

// A square soft-coloured tile with a folded corner, a glyph and a label pill.
class FileTypeBadgeWidget : public QWidget {
public:
    FileTypeBadgeWidget(FileTypeBadgeInfo info, double size, QWidget* parent = nullptr);

    const FileTypeBadgeInfo& info() const { return info_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    FileTypeBadgeInfo info_;
    FileTypeBadgeGeometry geometry_;
};

}  // namespace quorvel::badges
