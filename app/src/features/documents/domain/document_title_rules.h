#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "features/documents/domain/document_rename_failure.h"

namespace quorvel::documents {

// The outcome of normalising a title: exactly one of the two is present.
struct NormalizedTitle {
    std::optional<DocumentRenameFailureKind> failure;  // empty, invalidCharacters or tooLong
    std::optional<std::string> title;

    bool ok() const { return title.has_value(); }
    friend bool operator==(const NormalizedTitle&, const NormalizedTitle&) = default;
};

// The rules a new or organised document title follows. Never throws; failures are values.
class DocumentTitleRules {
public:
    // Longest title, in UTF-16 code units.
    static constexpr std::size_t kMaxTitleLength = 120;

    // Control characters become blanks, white space runs one blank, the ends trimmed; a trailing
    // ".<extension>" (the extension trimmed, its first "." removed, lower-cased; compared without
    // regard to ASCII case) is cut off. Then: empty fails, a slash or backslash fails, more than
    // kMaxTitleLength fails.
    static NormalizedTitle normalize(std::string_view title, std::optional<std::string_view> extension = std::nullopt);

    // The lower-case extension (1 to 5 of a-z and 0-9) of a path, file name or URL (its last path
    // segment, percent-decoded), else nothing. Names beginning or ending with their last "."
    // have none.
    static std::optional<std::string> extensionOf(std::optional<std::string_view> value);
};

}  // namespace quorvel::documents
