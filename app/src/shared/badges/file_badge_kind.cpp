#include "shared/badges/file_badge_kind.h"

namespace quorvel::badges {

std::string_view fileBadgeKindName(FileBadgeKind kind) {
    switch (kind) {
        case FileBadgeKind::pdf: return "pdf";
        case FileBadgeKind::word: return "word";
        case FileBadgeKind::excel: return "excel";
        case FileBadgeKind::txt: return "txt";
        case FileBadgeKind::log: return "log";
        case FileBadgeKind::markdown: return "markdown";
        case FileBadgeKind::slides: return "slides";
        case FileBadgeKind::image: return "image";
        case FileBadgeKind::kwb: return "kwb";
        case FileBadgeKind::video: return "video";
        case FileBadgeKind::audio: return "audio";
        case FileBadgeKind::archive: return "archive";
        case FileBadgeKind::code: return "code";
        case FileBadgeKind::data: return "data";
        case FileBadgeKind::web: return "web";
        case FileBadgeKind::config: return "config";
        case FileBadgeKind::executable: return "executable";
        case FileBadgeKind::certificate: return "certificate";
        case FileBadgeKind::generic: return "generic";
    }
    return "generic";
}

}  // namespace quorvel::badges
