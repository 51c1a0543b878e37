#pragma once

#include <filesystem>
#include <string>

#include "core/async/task.h"
#include "features/documents/data/offline_diagnostics.h"
#include "features/documents/data/offline_http_download.h"

namespace quorvel::documents {

// Copies one payload file into the offline cache, from a web address ("http://", "https://") or
// a local path, without ever leaving the target half-written: the data goes to target + ".part"
// and is renamed over the target only when it is complete and not empty. A failed, refused
// (status other than 200) or empty download leaves the previous target as it was. The ".part"
// file never outlives the call.
//
// Use on the UI thread. The fetcher must outlive its running fetches.
class OfflinePayloadFetcher {
public:
    OfflinePayloadFetcher(OfflineHttpDownloadFactory http, OfflineDiagnostics diagnostics);

    // True when the target now holds the whole, non-empty source. Never throws; a failure
    // leaves "Error fetching <source> into <target>: <error>".
    Task<bool> fetchTo(std::string source, std::filesystem::path target);

private:
    // True when a 200 response's body went whole into `partial`.
    Task<bool> download(std::string url, std::filesystem::path partial);

    OfflineHttpDownloadFactory http_;
    OfflineDiagnostics diagnostics_;
};

}  // namespace quorvel::documents
