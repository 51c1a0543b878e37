#pragma once

#include <memory>

#include "core/async/scheduler.h"
#include "features/documents/data/offline_http_download.h"

class QNetworkAccessManager;

namespace quorvel::documents {

// The offline cache's web downloads over Qt's network access: one GET per exchange, the status
// once the response head is in, then the body as it arrives. Runs on the Qt thread, which is the
// scheduler's in the application; the network manager outlives every exchange.
class QtOfflineHttpDownload final : public OfflineHttpDownload {
public:
    QtOfflineHttpDownload(Scheduler& scheduler, QNetworkAccessManager& network);
    ~QtOfflineHttpDownload() override;
    QtOfflineHttpDownload(const QtOfflineHttpDownload&) = delete;
    QtOfflineHttpDownload& operator=(const QtOfflineHttpDownload&) = delete;

    Future<int> open(const std::string& url) override;
    Future<std::optional<std::vector<std::uint8_t>>> nextChunk() override;
    void close() noexcept override;

private:
    struct State;
    std::shared_ptr<State> state_;
};

// The factory the offline cache takes.
OfflineHttpDownloadFactory qtOfflineHttpDownloads(Scheduler& scheduler, QNetworkAccessManager& network);

}  // namespace quorvel::documents
