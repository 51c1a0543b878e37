#include "cloud_local/core/data_folder.h"

#include <cstdlib>

#include "cloud_local/core/sqlite_database.h"

namespace quorvel::cloud_local {

DataFolder DataFolder::userDefault() {
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    if (dataHome != nullptr && dataHome[0] == '/') {
        return DataFolder(std::filesystem::path(dataHome) / "quorvel" / "cloud");
    }
    const char* home = std::getenv("HOME");
    const std::filesystem::path base = home != nullptr && home[0] != '\0' ? home : "/tmp";
    return DataFolder(base / ".local" / "share" / "quorvel" / "cloud");
}

std::string DataFolder::databaseFile() const {
    return inMemory() ? std::string(SqliteDatabase::kInMemory) : (root_ / kDatabaseName).string();
}

void DataFolder::create() const {
    if (inMemory()) {
        return;
    }
    namespace fs = std::filesystem;
    for (const auto& folder : {root_, blobFolder()}) {
        fs::create_directories(folder);
        fs::permissions(folder, fs::perms::owner_all, fs::perm_options::replace);
    }
}

}  // namespace quorvel::cloud_local
