#pragma once

// How the offline queue records its upload attempts in the job history. The background job
// service implements it (jobs of type upload); the queue runs without it when there is none.

#include "core/async/future.h"

#include <nlohmann/json.hpp>

#include <string>

namespace quorvel {

class UploadJobRecorder {
public:
    virtual ~UploadJobRecorder() = default;

    // Adds a queued job of type upload with the description and payload; answers its id.
    virtual Future<std::string> enqueueUpload(const std::string& description, const nlohmann::json& payload) = 0;
    virtual Future<void> start(const std::string& jobId) = 0;
    // Progress 0 to 100.
    virtual Future<void> updateProgress(const std::string& jobId, int progress) = 0;
    virtual Future<void> succeed(const std::string& jobId) = 0;
    // `error` is a text meant for people.
    virtual Future<void> fail(const std::string& jobId, const std::string& error) = 0;
};

}  // namespace quorvel
