#pragma once

#include <chrono>
#include <optional>
#include <string>

#include "core/async/future.h"

namespace quorvel::documents {

// One HTTP GET of a file to read for text, with the client's default headers only.
struct OfficeTextDownloadRequest {
    std::string url;
    std::chrono::milliseconds connectTimeout{10000};
    std::chrono::milliseconds sendTimeout{15000};
    std::chrono::milliseconds receiveTimeout{30000};
};

struct OfficeTextDownloadResponse {
    // 0 when the response carried none.
    int statusCode = 0;
    // The body's bytes; absent when the client gave none.
    std::optional<std::string> body;
};

// The HTTP client port of the office text reader. Every status is a response (the reader judges
// it); network failures and time-outs fail the future. get never throws.
class OfficeTextDownloader {
public:
    virtual ~OfficeTextDownloader() = default;

    virtual Future<OfficeTextDownloadResponse> get(OfficeTextDownloadRequest request) = 0;
};

}  // namespace quorvel::documents
