#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace quorvel {
class AppLocalizations;
}

namespace quorvel::file_types {

// The starting content of a new file; what each template writes belongs to the screens that
// create files.
enum class NewFileTemplate : std::uint8_t {
    blankWord,
    blankWorkbook,
    csv,
    blankPresentation,
    emptyText,
    latexArticle,
    digitalId,
    jsonObject,
};

// How a kind is offered in new-file menus. The name and blurb come from the message catalog
// under the two keys.
struct FileTypeCreation {
    int order = 0;
    NewFileTemplate fileTemplate = NewFileTemplate::emptyText;
    std::string_view nameKey;
    std::string_view blurbKey;
    // The kind's tile colour, opaque 0xAARRGGBB.
    std::uint32_t color = 0;

    std::string name(const AppLocalizations& l10n) const;
    std::string blurb(const AppLocalizations& l10n) const;
};

}  // namespace quorvel::file_types
