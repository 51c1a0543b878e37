#include "cloud_local/storage/blob_store.h"

#include <cerrno>
#include <stdexcept>
#include <system_error>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "cloud_local/storage/content_type.h"
#include "cloud_local/storage/object_path.h"
#include "cloud_local/storage/random_ids.h"
#include "text/uri_encoding.h"

namespace quorvel::cloud_local {

namespace {

// Attempts at a fresh blob name; a clash of 128 random bits does not happen in practice.
constexpr int kNameAttempts = 4;

bool isLowerHex(std::string_view text) {
    for (const char c : text) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) {
            return false;
        }
    }
    return true;
}

// Page tokens are opaque to callers: the last key of the page (a full object path, or a
// sub-folder's path with its "/") in hex.
std::string encodePageToken(std::string_view key) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string token;
    for (const char c : key) {
        const auto byte = static_cast<unsigned char>(c);
        token += kDigits[byte >> 4];
        token += kDigits[byte & 0x0f];
    }
    return token;
}

std::optional<std::string> decodePageToken(std::string_view token) {
    if (token.empty() || token.size() % 2 != 0) {
        return std::nullopt;
    }
    std::string key;
    for (std::size_t i = 0; i < token.size(); i += 2) {
        const int high = text::hexDigitValue(token[i]);
        const int low = text::hexDigitValue(token[i + 1]);
        if (high < 0 || low < 0) {
            return std::nullopt;
        }
        key += static_cast<char>(high * 16 + low);
    }
    return key;
}

// The smallest text after every path that starts with `folderKey` ("a/b/"): "/" + 1 is "0".
std::string pastFolder(std::string_view folderKey) {
    std::string bound(folderKey);
    bound.back() = '0';
    return bound;
}

}  // namespace

BlobStore::BlobStore(SqliteDatabase& db, std::filesystem::path blobFolder)
    : db_(db), blobFolder_(std::move(blobFolder)) {
    namespace fs = std::filesystem;
    if (!fs::exists(blobFolder_)) {
        fs::create_directories(blobFolder_);
        fs::permissions(blobFolder_, fs::perms::owner_all, fs::perm_options::replace);
    }
    object_table::createSchema(db_);
    sweepOrphans();
}

bool BlobStore::isBlobFileName(std::string_view name) {
    if (!name.ends_with(kBlobSuffix)) {
        return false;
    }
    const std::string_view id = name.substr(0, name.size() - kBlobSuffix.size());
    return id.size() == 32 && isLowerHex(id);
}

std::optional<StoredObject> BlobStore::find(std::string_view path) { return object_table::find(db_, path); }

StoredObject BlobStore::commit(BlobWriter writer, const std::string& path, const std::string& bucket,
                               const cloud::SettableMetadata& metadata, WallClock::TimePoint now) {
    if (!isValidObjectPath(path)) {
        throw std::invalid_argument("invalid object path");
    }
    StoredObject object;
    object.metadata.fullPath = path;
    object.metadata.name = std::string(objectName(path));
    object.metadata.bucket = bucket;
    object.metadata.contentType = metadata.contentType ? *metadata.contentType : guessContentType(path);
    object.metadata.customMetadata = metadata.customMetadata;
    object.metadata.size = writer.size();
    object.metadata.md5Hash = writer.finish();
    object.metadata.timeCreated = now;
    object.metadata.updated = now;

    for (int attempt = 1;; ++attempt) {
        object.blobName = newBlobId() + std::string(kBlobSuffix);
        try {
            writer.moveTo(blobFile(object));
            break;
        } catch (const std::system_error& error) {
            if (error.code() != std::errc::file_exists || attempt == kNameAttempts) {
                throw;
            }
        }
    }

    std::optional<StoredObject> old;
    try {
        SqliteTransaction transaction(db_);
        old = object_table::find(db_, path);
        object.generation = old ? old->generation + 1 : 1;
        object_table::upsert(db_, object);
        transaction.commit();
    } catch (...) {
        std::error_code ignored;
        std::filesystem::remove(blobFile(object), ignored);
        throw;
    }
    if (old) {
        std::error_code ignored;
        std::filesystem::remove(blobFile(*old), ignored);
    }
    return object;
}

StoredObject BlobStore::put(const std::string& path, const std::string& bucket, std::span<const std::uint8_t> bytes,
                            const cloud::SettableMetadata& metadata, WallClock::TimePoint now) {
    BlobWriter writer = beginWrite();
    writer.append(bytes);
    return commit(std::move(writer), path, bucket, metadata, now);
}

bool BlobStore::remove(std::string_view path) {
    std::optional<StoredObject> old;
    {
        SqliteTransaction transaction(db_);
        old = object_table::find(db_, path);
        if (!old) {
            return false;
        }
        object_table::erase(db_, path);
        transaction.commit();
    }
    std::error_code ignored;
    std::filesystem::remove(blobFile(*old), ignored);
    return true;
}

std::vector<std::uint8_t> BlobStore::readBytes(const StoredObject& object) const {
    const std::filesystem::path file = blobFile(object);
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) {
        throw std::system_error(errno, std::generic_category(), "open blob file");
    }
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(object.metadata.size));
    std::size_t done = 0;
    int error = 0;
    while (done < bytes.size()) {
        const ssize_t got = ::read(fd, bytes.data() + done, bytes.size() - done);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            error = got < 0 ? errno : EIO;
            break;
        }
        done += static_cast<std::size_t>(got);
    }
    ::close(fd);
    if (error != 0) {
        throw std::system_error(error, std::generic_category(), "read blob file");
    }
    return bytes;
}

std::optional<std::string> BlobStore::ensureDownloadToken(std::string_view path) {
    SqliteTransaction transaction(db_);
    auto object = object_table::find(db_, path);
    if (!object) {
        return std::nullopt;
    }
    if (object->downloadTokens.empty()) {
        object->downloadTokens.push_back(newDownloadToken());
        object_table::setDownloadTokens(db_, path, object->downloadTokens);
        transaction.commit();
    }
    return object->downloadTokens.front();
}

bool BlobStore::revokeDownloadTokens(std::string_view path) {
    return object_table::setDownloadTokens(db_, path, {});
}

cloud::ListResult BlobStore::list(std::string_view folder, int maxResults, const std::optional<std::string>& pageToken) {
    if (!folder.empty() && !isValidObjectPath(folder)) {
        throw std::invalid_argument("invalid folder path");
    }
    if (maxResults < 1 || maxResults > kMaxListResults) {
        throw std::invalid_argument("maxResults out of range");
    }
    const std::string prefix = folder.empty() ? std::string() : std::string(folder) + "/";
    const std::optional<std::string> before =
        folder.empty() ? std::nullopt : std::optional<std::string>(pastFolder(prefix));

    std::string from = prefix;
    bool inclusive = true;
    if (pageToken) {
        const auto key = decodePageToken(*pageToken);
        if (!key || key->size() <= prefix.size() || !key->starts_with(prefix)) {
            throw std::invalid_argument("invalid page token");
        }
        if (key->ends_with('/')) {
            from = pastFolder(*key);
        } else {
            from = *key;
            inclusive = false;
        }
    }

    cloud::ListResult result;
    std::string lastKey;
    int count = 0;
    while (count < maxResults) {
        const auto path = object_table::nextPath(db_, from, inclusive, before);
        if (!path) {
            return result;
        }
        const std::size_t slash = path->find('/', prefix.size());
        if (slash == std::string::npos) {
            result.items.push_back(*path);
            lastKey = *path;
            from = *path;
            inclusive = false;
        } else {
            // Skip the whole sub-folder in one step.
            result.prefixes.push_back(path->substr(0, slash));
            lastKey = path->substr(0, slash + 1);
            from = pastFolder(lastKey);
            inclusive = true;
        }
        ++count;
    }
    if (object_table::nextPath(db_, from, inclusive, before)) {
        result.nextPageToken = encodePageToken(lastKey);
    }
    return result;
}

std::size_t BlobStore::sweepOrphans() {
    const auto named = object_table::blobNames(db_);
    std::size_t removed = 0;
    for (const auto& entry : std::filesystem::directory_iterator(blobFolder_)) {
        const std::string name = entry.path().filename().string();
        const bool orphan = name.ends_with(BlobWriter::kTemporarySuffix) ||
                            (isBlobFileName(name) && !named.contains(name));
        std::error_code ignored;
        if (orphan && entry.is_regular_file(ignored) && std::filesystem::remove(entry.path(), ignored)) {
            ++removed;
        }
    }
    return removed;
}

}  // namespace quorvel::cloud_local
