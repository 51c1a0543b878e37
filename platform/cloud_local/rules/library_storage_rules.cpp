#include "cloud_local/rules/library_storage_rules.h"

#include <string_view>

#include "cloud_local/rules/rule_context.h"

namespace quorvel::cloud_local {

bool LibraryStorageRules::allows(const StorageAccessRequest& request) const {
    if (!request.auth || request.auth->uid.empty()) {
        return false;
    }
    std::string_view path = request.path;
    // A folder may be listed as "users/u1/".
    if (request.kind == StorageAccessKind::list && path.ends_with('/')) {
        path.remove_suffix(1);
    }
    const auto segments = splitRulePath(path);
    if (!segments || segments->size() < 2 || (*segments)[0] != "users" || (*segments)[1] != request.auth->uid) {
        return false;
    }
    for (const std::string_view segment : *segments) {
        if (segment == "." || segment == "..") {
            return false;
        }
    }
    if (request.kind == StorageAccessKind::write) {
        return request.size >= 0 && request.size <= kMaxUploadBytes;
    }
    return true;
}

}  // namespace quorvel::cloud_local
