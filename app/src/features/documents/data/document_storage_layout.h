#pragma once

// Where a library document's files live in cloud storage, and the content type each carries.
//
//   users/<uid>/documents/<id>                   the document's folder (its storagePath)
//   users/<uid>/documents/<id>/document<ext>     the primary file (".pdf" without an extension)
//   users/<uid>/documents/<id>/page_<n><ext>     the page image at position n of imagePaths
//   users/<uid>/documents/<id>/preview.pdf       a design document's PDF preview
//   users/<uid>/documents/<id>/assets/<sha256>   a picture a design document uses
//   users/<uid>/documents/<id>/versions/...      saved versions

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel::documents {

inline constexpr std::string_view kOctetStreamContentType = "application/octet-stream";
inline constexpr std::string_view kPdfContentType = "application/pdf";
inline constexpr std::string_view kDesignPreviewObjectName = "preview.pdf";
inline constexpr std::string_view kUploadedByMetadataKey = "uploadedBy";

// "users/<uid>/documents/<id>".
std::string documentStorageFolder(std::string_view userId, std::string_view documentId);
// The primary file; `extension` with its dot, ".pdf" when empty.
std::string primaryFileObjectPath(std::string_view userId, std::string_view documentId, std::string_view extension);
// The page image at `position`; `extension` with its dot, as the local file has it.
std::string pageImageObjectPath(std::string_view userId, std::string_view documentId, std::size_t position,
                                std::string_view extension);
std::string designPreviewObjectPath(std::string_view userId, std::string_view documentId);

// The extension of a path's file name with its dot, as written ("" when the name has none).
std::string fileExtensionOf(std::string_view path);

// The content type for an extension given with its dot, compared in lower case;
// "application/octet-stream" for anything unknown.
std::string_view contentTypeForExtension(std::string_view extension);

// The hosts by which storage addresses are recognised. The download host serves
// "/v0/b/<bucket>/o/<encoded object path>"; the plain object host "/<bucket>/<object path>".
// Hosts are compared without their port, in lower case.
struct StorageAddressHosts {
    std::vector<std::string> downloadHosts{"firebasestorage.googleapis.com", "127.0.0.1", "localhost"};
    std::vector<std::string> objectHosts{"storage.googleapis.com"};
};

// The storage object path of a stored path or address when it lies inside
// users/<userId>/documents/<documentId>/; none otherwise.
std::optional<std::string> storageObjectPathInDocument(std::string_view value, std::string_view documentId,
                                                       std::string_view userId,
                                                       const StorageAddressHosts& hosts = StorageAddressHosts{});

}  // namespace quorvel::documents
