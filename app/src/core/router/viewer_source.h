#pragma once

// What the universal viewer opens: a file by path, address or bytes, with the library ids and
// the place to show first. Built by the viewer's resolver from a route's inputs.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace quorvel::router {

using ByteBuffer = std::vector<std::uint8_t>;

// Which viewer body shows a file; `unsupported` when none does.
enum class ViewerRenderMode {
    pdf,
    image,
    text,
    markdown,
    html,
    office,
    spreadsheet,
    presentation,
    email,
    ebook,
    audio,
    video,
    archive,
    unsupported,
};

std::string_view viewerRenderModeName(ViewerRenderMode mode);

// Where the viewer opens a document: a page and/or a quoted passage.
struct ViewerFocus {
    std::optional<int> page;  // 1-based
    std::optional<std::string> quote;

    // From an extra map's "page" (an integer; a finite real truncated; a text trimmed and read as
    // an integer; below 1 is none) and "quote" (a text, white space runs made one blank, trimmed,
    // a leading and trailing ellipsis removed). None when both are none.
    static std::optional<ViewerFocus> fromExtra(const nlohmann::json& extraMap);

    bool operator==(const ViewerFocus&) const = default;
};

struct ViewerSource {
    ViewerRenderMode renderMode = ViewerRenderMode::unsupported;
    std::optional<std::string> localPath;
    std::optional<std::string> url;
    std::optional<ByteBuffer> bytes;
    std::optional<std::string> name;
    std::optional<std::string> mimeType;
    std::optional<std::string> documentId;
    std::optional<std::string> workspaceId;
    std::optional<std::string> workspaceRefId;
    std::optional<ViewerFocus> focus;
    bool startEditing = false;
    bool startSigning = false;

    // The values to change; an absent one keeps the source's own.
    struct Changes {
        std::optional<std::string> documentId;
        std::optional<std::string> workspaceId;
        std::optional<std::string> workspaceRefId;
        std::optional<ViewerFocus> focus;
        std::optional<bool> startEditing;
        std::optional<bool> startSigning;
    };
    ViewerSource copyWith(const Changes& changes) const;

    bool operator==(const ViewerSource&) const = default;
};

// The named inputs of the resolver; each may be absent.
struct ViewerSourceInputs {
    std::optional<std::string> path;
    std::optional<std::string> url;
    std::optional<ByteBuffer> bytes;
    std::optional<std::string> name;
    std::optional<std::string> mimeType;
};

class ViewerSourceResolver {
public:
    // Never fails. A path that is a web address becomes the URL when no URL is given; a path or
    // URL naming a local file ("file:" address) becomes the local path; a cloud storage download
    // address is kept without its one-time "token" query parameter; the render mode comes from the
    // name (else the path, else the URL) and the MIME type.
    static ViewerSource resolve(const ViewerSourceInputs& inputs);

    // The mode for a file name (its extension, case-insensitive) and MIME type; the MIME type
    // decides when the extension is unknown.
    static ViewerRenderMode renderModeFor(std::string_view fileName, std::string_view mimeType);
};

}  // namespace quorvel::router
