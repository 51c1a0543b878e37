#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <vector>

#include "cos/cos_object.h"

namespace quorvel::pdf {

// A box as [x0, y0, x1, y1] with x0 <= x1 and y0 <= y1.
using PageBox = std::array<double, 4>;

// One page of the parsed document with the attributes it inherits through the page tree.
struct CosPage {
    std::size_t index = 0;       // zero-based, in page-tree order
    CosRef ref;                  // the page object's reference ({0, 0} for a direct page dictionary)
    CosDict dict;                // the page dictionary as parsed
    CosDict resources;           // inherited /Resources, resolved; empty when there is none
    PageBox mediaBox{0, 0, 612, 792};
    PageBox cropBox{0, 0, 612, 792};  // inherited CropBox intersected with the media box
    int rotation = 0;            // inherited /Rotate, rounded, in 0..359

    // The visible (crop) box, before rotation.
    const PageBox& box() const noexcept { return cropBox; }
    double width() const noexcept { return cropBox[2] - cropBox[0]; }
    double height() const noexcept { return cropBox[3] - cropBox[1]; }
};

// One content stream of a page and where its bytes sit in PageContent::bytes.
struct PageContentPart {
    std::optional<CosRef> ref;   // the stream's reference when it was indirect
    std::size_t offset = 0;
    std::size_t length = 0;      // decoded length, without the LF that follows it
};

// A page's content streams decoded and joined, each followed by one LF.
struct PageContent {
    Bytes bytes;
    std::vector<PageContentPart> parts;
};

}  // namespace quorvel::pdf
