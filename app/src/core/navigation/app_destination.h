#pragma once

#include "core/navigation/destination_types.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel::navigation {

// A glyph of the application's icon font (the Material Icons code points); code point 0 is the
// blank glyph that untitled rows carry.
struct IconGlyph {
    char32_t codePoint = 0;

    bool isBlank() const { return codePoint == 0; }
    bool operator==(const IconGlyph&) const = default;
};

inline constexpr std::string_view kIconFontFamily = "MaterialIcons";

// What the parameter of a destination's path names.
struct DestinationParam {
    DestinationParamKind kind = DestinationParamKind::document;
    std::string name;                   // the parameter's name in the path, without the colon
    std::optional<std::string> listId;  // the row that lists such records

    bool operator==(const DestinationParam&) const = default;
};

// One place of the application that a person, the document agent, the command palette or the
// home screen's quick tools can be sent to. Rows live in the constant destination table and are
// handed out by reference; an AppDestination is never changed after the table is built.
struct AppDestination {
    std::string id;     // unique, lowerCamelCase
    std::string path;   // route pattern; ":name" segments are parameters
    std::string title;  // English; empty for rows never offered to a person
    IconGlyph icon;
    std::vector<std::string> keywords;  // English search phrases; none on non-navigable rows
    DestinationAccess access = DestinationAccess::publicAccess;
    PlatformSet platforms;
    bool largeScreenOnly = false;
    std::optional<DestinationFlag> flag;
    bool beta = false;
    PolicySet policies;
    std::optional<DestinationParam> param;
    DestinationMode mode = DestinationMode::push;
    std::optional<ReaderPlace> place;
    std::optional<NonNavigableReason> notNavigable;
    std::optional<std::string> note;  // why a row is not navigable; never shown to a person

    bool navigable() const { return !notNavigable.has_value(); }

    // The location that opens the row: with a param and a value, the first ":<name>" in the path
    // is replaced by the value encoded as a URI component; otherwise the path itself.
    std::string location(const std::optional<std::string>& value = std::nullopt) const;

    // "AppDestination(<id>, <path>)".
    std::string toString() const;
};

}  // namespace quorvel::navigation
