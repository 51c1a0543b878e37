#pragma once

#include <optional>
#include <string>

namespace quorvel {

// A source of a library chat reply, as its chip needs it.
struct ChatReplySource {
    std::string title;
    std::string excerpt;
    std::optional<int> partNumber;
    std::optional<int> partCount;
    std::optional<int> pageNumber;
};

// Which text a source chip shows: the title, a part ("Part {0} of {1}") or a page.
struct SourceChipLabel {
    enum class Kind { title, part, page };
    Kind kind = Kind::title;
    std::string title;  // for Kind::title
    int first = 0;      // part or page number
    int second = 0;     // part count; the part number again when the source gives none

    friend bool operator==(const SourceChipLabel&, const SourceChipLabel&) = default;
};

inline constexpr double kSourceChipLabelMaxWidth = 160.0;

SourceChipLabel sourceChipLabel(const ChatReplySource& source);

}  // namespace quorvel
