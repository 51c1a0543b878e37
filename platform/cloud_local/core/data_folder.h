#pragma once

#include <filesystem>
#include <string>

namespace quorvel::cloud_local {

// Where the embedded backend keeps one user profile's data:
//   <root>/cloud.sqlite     documents, accounts, sessions, storage metadata (one WAL database)
//   <root>/storage/         blob files of stored objects
//   <root>/auth.key         the key that signs ID tokens (0600)
// An empty root means "in memory": an in-memory database; tests that store blobs give a
// temporary folder instead.
class DataFolder {
public:
    static constexpr const char* kDatabaseName = "cloud.sqlite";
    static constexpr const char* kBlobFolderName = "storage";
    static constexpr const char* kTokenKeyName = "auth.key";

    explicit DataFolder(std::filesystem::path root) : root_(std::move(root)) {}

    // The application's default: $XDG_DATA_HOME/quorvel/cloud, else ~/.local/share/quorvel/cloud.
    static DataFolder userDefault();

    bool inMemory() const { return root_.empty(); }
    const std::filesystem::path& root() const { return root_; }
    // ":memory:" when in memory.
    std::string databaseFile() const;
    std::filesystem::path blobFolder() const { return root_ / kBlobFolderName; }
    std::filesystem::path tokenKeyFile() const { return root_ / kTokenKeyName; }

    // Creates the root and the blob folder, user-only (0700). Throws std::filesystem_error.
    void create() const;

private:
    std::filesystem::path root_;
};

}  // namespace quorvel::cloud_local
