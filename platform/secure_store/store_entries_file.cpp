#include "secure_store/store_entries_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <span>
#include <system_error>

#include <nlohmann/json.hpp>

#include "secure_store/posix_files.h"
#include "secure_store/secure_store_error.h"

namespace quorvel::secure_store {

namespace {

constexpr std::string_view kTempPrefix = "secure_store.json.tmp-";

std::filesystem::path entriesPath(const std::filesystem::path& directory) {
    return directory / std::string(kEntriesFileName);
}

bool isLowerHex(std::string_view text) {
    if (text.size() % 2 != 0) {
        return false;
    }
    for (const char c : text) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) {
            return false;
        }
    }
    return true;
}

void removeStaleTempFiles(const std::filesystem::path& directory) {
    std::error_code error;
    for (std::filesystem::directory_iterator it(directory, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (name.starts_with(kTempPrefix)) {
            ::unlink(it->path().c_str());
        }
    }
}

}  // namespace

std::optional<StoreEntries> parseStoreEntries(std::string_view text) {
    const nlohmann::json document = nlohmann::json::parse(text, nullptr, false);
    if (!document.is_object()) {
        return std::nullopt;
    }
    const auto version = document.find("version");
    const auto entries = document.find("entries");
    if (version == document.end() || !version->is_number_integer() || *version != kEntriesFileVersion ||
        entries == document.end() || !entries->is_object()) {
        return std::nullopt;
    }
    StoreEntries result;
    for (const auto& [name, value] : entries->items()) {
        if (name.empty() || !value.is_string() || !isLowerHex(value.get_ref<const std::string&>())) {
            return std::nullopt;
        }
        result.emplace(name, value.get<std::string>());
    }
    return result;
}

std::string serializeStoreEntries(const StoreEntries& entries) {
    nlohmann::json document = {{"version", kEntriesFileVersion}, {"entries", nlohmann::json::object()}};
    for (const auto& [name, value] : entries) {
        document["entries"][name] = value;
    }
    // Names are the callers' texts; malformed UTF-8 in one must not make the store unwritable.
    return document.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

StoreEntries readStoreEntries(const std::filesystem::path& directory) {
    const std::filesystem::path path = entriesPath(directory);
    const posix::UniqueFd fd(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (!fd.valid()) {
        if (errno == ENOENT) {
            return {};
        }
        if (errno == ELOOP) {
            throw SecureStoreError("the store file is a symbolic link and is refused: " + path.string());
        }
        throwSystemError("could not open the store file", path, errno);
    }
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0) {
        throwSystemError("could not inspect the store file", path, errno);
    }
    if (!S_ISREG(info.st_mode)) {
        throw SecureStoreError("the store file is not a regular file and is refused: " + path.string());
    }
    if (info.st_uid != ::geteuid()) {
        throw SecureStoreError("the store file belongs to another user and is refused: " + path.string());
    }
    if ((info.st_mode & (S_IRWXG | S_IRWXO)) != 0) {
        throw SecureStoreError("the store file is open to other users and is refused: " + path.string());
    }
    auto entries = parseStoreEntries(readAll(fd.get(), kMaxEntriesFileBytes, path));
    if (!entries) {
        throw SecureStoreError("the store file is damaged: " + path.string());
    }
    return *std::move(entries);
}

void writeStoreEntries(const std::filesystem::path& directory, const StoreEntries& entries) {
    removeStaleTempFiles(directory);
    const std::string text = serializeStoreEntries(entries);
    CreatedFile temp = createPrivateTempFile(directory, kTempPrefix);
    try {
        writeAll(temp.fd.get(),
                 std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()),
                 temp.path);
        syncFile(temp.fd.get(), temp.path);
        if (temp.fd.reset() != 0) {
            throwSystemError("could not close", temp.path, errno);
        }
        const std::filesystem::path target = entriesPath(directory);
        if (::rename(temp.path.c_str(), target.c_str()) != 0) {
            throwSystemError("could not replace the store file", target, errno);
        }
    } catch (...) {
        ::unlink(temp.path.c_str());
        throw;
    }
    syncDirectory(directory);
}

}  // namespace quorvel::secure_store
