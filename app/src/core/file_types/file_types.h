#pragma once

// The file type registry: what kind of file a name, an extension or a MIME type stands for.
// Pure data and lookups; nothing here reads a file. Lookups never fail: an unknown kind gives
// the generic entry (or, for MIME families, the image, video or audio fallback).

#include <optional>
#include <string_view>
#include <vector>

#include "core/file_types/file_type_spec.h"

namespace quorvel::file_types {

class FileTypes {
public:
    // The entry for the last part of a name or path (split at "/" and "\"): first by the whole
    // lower-cased name (Makefile, .bashrc, Cargo.lock), then by the text after its last dot
    // (so ".env" is the env entry and "a.tar.gz" the gz entry). No dot, or a dot at the end:
    // the generic entry.
    static const FileTypeSpec& forName(std::string_view nameOrPath);

    // The entry for an extension, with or without one leading dot; blanks around it and letter
    // case do not count. Unknown: the generic entry.
    static const FileTypeSpec& forExtension(std::string_view extension);

    // A known file name wins; otherwise the MIME type (parameters after ";" ignored, case and
    // blanks do not count): its exact entry, else the first keyword rule that matches
    // ("pdf", "word", "spreadsheet"/"excel", "presentation"/"powerpoint", "markdown", "json",
    // the image/, video/ and audio/ families, "text/"), else the generic entry.
    static const FileTypeSpec& forFile(std::optional<std::string_view> mimeType,
                                       std::optional<std::string_view> fileName = std::nullopt);

    // The kinds offered in new-file menus, by their creation order: docx, txt, md, json, log,
    // csv, xlsx, pptx, tex, pfx.
    static const std::vector<const FileTypeSpec*>& creatable();

    // The whole table in its fixed order.
    static const std::vector<FileTypeSpec>& all();

    // The four fallback entries; they have no extensions, MIME types or file names and are
    // never the answer of a map lookup.
    static const FileTypeSpec& generic();
    static const FileTypeSpec& imageFallback();
    static const FileTypeSpec& videoFallback();
    static const FileTypeSpec& audioFallback();
};

}  // namespace quorvel::file_types
