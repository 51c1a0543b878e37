#pragma once

#include <QPainterPath>

#include "shared/badges/file_badge_style.h"

namespace quorvel::badges {

// The page outline (rounded corners, cut top-right corner) and the fold triangle.
QPainterPath pageOutlinePath(const PageShape& shape);
QPainterPath pageFoldPath(const PageShape& shape);

// Paints the page of a page badge at the painter's origin.
void paintPage(QPainter& painter, const PageShape& shape);

}  // namespace quorvel::badges
