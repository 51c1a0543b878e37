#include "shared/assistant/source_chip_label.h"

namespace quorvel {

SourceChipLabel sourceChipLabel(const ChatReplySource& source) {
    if (source.pageNumber) {
        return {SourceChipLabel::Kind::page, {}, *source.pageNumber, 0};
    }
    if (source.partNumber) {
        return {SourceChipLabel::Kind::part, {}, *source.partNumber, source.partCount.value_or(*source.partNumber)};
    }
    return {SourceChipLabel::Kind::title, source.title, 0, 0};
}

}  // namespace quorvel
