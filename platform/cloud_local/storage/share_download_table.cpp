#include "cloud_local/storage/share_download_table.h"

namespace quorvel::cloud_local {

namespace {

constexpr std::size_t kMaxSegmentLength = 64;
constexpr const char* kColumns = "token, share_id, bucket, object_path, expires_at, expired";

bool isSegment(std::string_view segment) {
    if (segment.empty() || segment.size() > kMaxSegmentLength) {
        return false;
    }
    for (const char c : segment) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                           c == '_';
        if (!plain) {
            return false;
        }
    }
    return true;
}

ShareDownloadGrant readRow(const SqliteStatement& statement) {
    ShareDownloadGrant grant;
    grant.token = statement.columnText(0);
    grant.shareId = statement.columnText(1);
    grant.bucket = statement.columnText(2);
    grant.objectPath = statement.columnText(3);
    grant.expiresAtMicros = statement.columnInt(4);
    grant.expired = statement.columnInt(5) != 0;
    return grant;
}

}  // namespace

bool isShareDownloadTarget(std::string_view target) { return target.starts_with(kShareDownloadPrefix); }

std::optional<ShareDownloadTarget> parseShareDownloadTarget(std::string_view target) {
    if (!isShareDownloadTarget(target)) {
        return std::nullopt;
    }
    const std::string_view rest = target.substr(kShareDownloadPrefix.size());
    const std::size_t slash = rest.find('/');
    if (slash == std::string_view::npos) {
        return std::nullopt;
    }
    const std::string_view shareId = rest.substr(0, slash);
    const std::string_view token = rest.substr(slash + 1);
    if (!isSegment(shareId) || !isSegment(token)) {
        return std::nullopt;
    }
    return ShareDownloadTarget{std::string(shareId), std::string(token)};
}

namespace share_download_table {

void createSchema(SqliteDatabase& db) {
    db.exec(
        "CREATE TABLE IF NOT EXISTS share_downloads ("
        " token TEXT PRIMARY KEY,"
        " share_id TEXT NOT NULL,"
        " bucket TEXT NOT NULL,"
        " object_path TEXT NOT NULL,"
        " expires_at INTEGER NOT NULL,"
        " expired INTEGER NOT NULL DEFAULT 0,"
        " UNIQUE (share_id, object_path))");
}

bool exists(SqliteDatabase& db) {
    auto& statement = db.cached("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'share_downloads'");
    const bool found = statement.step();
    statement.reset();
    return found;
}

std::optional<ShareDownloadGrant> find(SqliteDatabase& db, std::string_view token) {
    auto& statement = db.cached(std::string("SELECT ") + kColumns + " FROM share_downloads WHERE token = ?");
    statement.bind(1, token);
    std::optional<ShareDownloadGrant> grant;
    if (statement.step()) {
        grant = readRow(statement);
    }
    statement.reset();
    return grant;
}

std::optional<ShareDownloadGrant> findFor(SqliteDatabase& db, std::string_view shareId, std::string_view objectPath) {
    auto& statement = db.cached(std::string("SELECT ") + kColumns +
                                " FROM share_downloads WHERE share_id = ? AND object_path = ?");
    statement.bind(1, shareId).bind(2, objectPath);
    std::optional<ShareDownloadGrant> grant;
    if (statement.step()) {
        grant = readRow(statement);
    }
    statement.reset();
    return grant;
}

void insert(SqliteDatabase& db, const ShareDownloadGrant& grant) {
    db.prepare("INSERT INTO share_downloads (token, share_id, bucket, object_path, expires_at, expired) "
               "VALUES (?, ?, ?, ?, ?, ?)")
        .bind(1, std::string_view(grant.token))
        .bind(2, std::string_view(grant.shareId))
        .bind(3, std::string_view(grant.bucket))
        .bind(4, std::string_view(grant.objectPath))
        .bind(5, grant.expiresAtMicros)
        .bind(6, static_cast<std::int64_t>(grant.expired ? 1 : 0))
        .run();
}

int expireDue(SqliteDatabase& db, std::int64_t nowMicros) {
    db.prepare("UPDATE share_downloads SET expired = 1 WHERE expired = 0 AND expires_at <= ?")
        .bind(1, nowMicros)
        .run();
    return db.changes();
}

std::optional<std::int64_t> nextExpiry(SqliteDatabase& db) {
    auto& statement = db.cached("SELECT MIN(expires_at) FROM share_downloads WHERE expired = 0");
    std::optional<std::int64_t> earliest;
    if (statement.step() && !statement.isNull(0)) {
        earliest = statement.columnInt(0);
    }
    statement.reset();
    return earliest;
}

int removeShare(SqliteDatabase& db, std::string_view shareId) {
    db.prepare("DELETE FROM share_downloads WHERE share_id = ?").bind(1, shareId).run();
    return db.changes();
}

}  // namespace share_download_table

}  // namespace quorvel::cloud_local
