#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <span>
#include <string>

namespace quorvel::archive {

// One planned entry of an archive being created, fixed when the sources are collected.
struct CreationItem {
    static constexpr int kFileMode = 0644;
    static constexpr int kFolderMode = 0755;

    std::string path;  // source on disk
    std::string name;  // entry name, '/'-separated; a folder's ends with '/'
    bool isDirectory = false;
    std::int64_t size = 0;  // length when collected; 0 for a folder
    std::chrono::system_clock::time_point modified{};
    int mode = kFileMode;

    friend bool operator==(const CreationItem&, const CreationItem&) = default;
};

// How the writers report: (n, nullptr) after n source bytes went into the output,
// (0, &item) when that item is complete.
using CreationProgress = std::function<void(std::int64_t bytes, const CreationItem* item)>;

// Reads a source file in chunks of at most 1 MiB, in file order, checking cancellation before
// every read; each chunk view is valid only during the callback.
using ChunkCallback = std::function<void(std::span<const std::uint8_t>)>;
using ChunkPump = std::function<void(const std::string& path, const ChunkCallback& onChunk)>;

// Throws ArchiveCancelled once the run is cancelled.
using CancelCheck = std::function<void()>;

// The detail of the io failure for a source that no longer matches what was collected.
inline constexpr const char* kSourceChangedDetail = "changed while it was being compressed";

}  // namespace quorvel::archive
