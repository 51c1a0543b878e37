#include "features/documents/data/offline_payload_fetcher.h"

#include <fstream>
#include <memory>
#include <stdexcept>
#include <utility>

#include "core/async/future_awaiter.h"
#include "features/documents/data/offline_cache_constants.h"
#include "features/documents/data/offline_file_io.h"

namespace quorvel::documents {

namespace fs = std::filesystem;

namespace {

constexpr int kHttpOk = 200;

bool isWebAddress(const std::string& source) {
    return source.starts_with("http://") || source.starts_with("https://");
}

// Closes the exchange on every way out of the download.
class ExchangeCloser {
public:
    explicit ExchangeCloser(OfflineHttpDownload& exchange) : exchange_(exchange) {}
    ExchangeCloser(const ExchangeCloser&) = delete;
    ExchangeCloser& operator=(const ExchangeCloser&) = delete;
    ~ExchangeCloser() { exchange_.close(); }

private:
    OfflineHttpDownload& exchange_;
};

}  // namespace

OfflinePayloadFetcher::OfflinePayloadFetcher(OfflineHttpDownloadFactory http, OfflineDiagnostics diagnostics)
    : http_(std::move(http)), diagnostics_(std::move(diagnostics)) {}

Task<bool> OfflinePayloadFetcher::fetchTo(std::string source, fs::path target) {
    const fs::path partial = partialPathOf(target);
    bool fetched = false;
    std::exception_ptr failure;
    try {
        if (fs::exists(partial)) {
            fs::remove(partial);
        }
        bool written = false;
        if (isWebAddress(source)) {
            written = co_await download(source, partial);
        } else if (isExistingFile(source)) {
            copyFileContents(source, partial);
            written = true;
        }
        if (written && isExistingFile(partial) && fileSizeOrZero(partial) > 0) {
            if (fs::exists(target)) {
                fs::remove(target);
            }
            fs::rename(partial, target);
            fetched = isExistingFile(target) && fileSizeOrZero(target) > 0;
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        fetched = false;
        if (diagnostics_) {
            diagnostics_("Error fetching " + source + " into " + target.string() + ": " + offlineErrorText(failure));
        }
    }
    removeQuietly(partial);
    co_return fetched;
}

Task<bool> OfflinePayloadFetcher::download(std::string url, fs::path partial) {
    if (!http_) {
        throw std::runtime_error("no HTTP client for web addresses");
    }
    std::unique_ptr<OfflineHttpDownload> exchange = http_();
    if (!exchange) {
        throw std::runtime_error("no HTTP client for web addresses");
    }
    const ExchangeCloser closer(*exchange);
    const int status = co_await exchange->open(url).timeoutOrFail(kDownloadResponseWait);
    if (status != kHttpOk) {
        co_return false;
    }
    std::ofstream out(partial, std::ios::binary | std::ios::trunc);
    if (!out) {
        throw std::runtime_error("could not create " + partial.string());
    }
    for (;;) {
        const std::optional<std::vector<std::uint8_t>> chunk =
            co_await exchange->nextChunk().timeoutOrFail(kDownloadChunkWait);
        if (!chunk) {
            break;
        }
        if (!chunk->empty()) {
            out.write(reinterpret_cast<const char*>(chunk->data()), static_cast<std::streamsize>(chunk->size()));
        }
        if (!out) {
            throw std::runtime_error("could not write " + partial.string());
        }
    }
    out.flush();
    if (!out) {
        throw std::runtime_error("could not flush " + partial.string());
    }
    co_return true;
}

}  // namespace quorvel::documents
