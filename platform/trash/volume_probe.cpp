#include "trash/volume_probe.h"

#include <sys/stat.h>
#include <sys/statfs.h>

#include <algorithm>
#include <array>

#include "trash/path_parts.h"

namespace quorvel::trash {
namespace {

// statfs f_type values of network file systems.
constexpr std::array<unsigned long, 10> kNetworkFileSystems = {
    0x6969,      // NFS
    0x517B,      // SMB
    0xFF534D42,  // CIFS
    0xFE534D42,  // SMB2
    0x564C,      // NCP
    0x73757245,  // Coda
    0x5346414F,  // OpenAFS
    0x6B414653,  // kAFS
    0x00C36400,  // Ceph
    0x01021997,  // 9P
};

std::optional<std::uint64_t> deviceOf(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        return std::nullopt;
    }
    return static_cast<std::uint64_t>(info.st_dev);
}

}  // namespace

std::optional<Volume> SystemVolumeProbe::volumeOf(const std::string& path) const {
    struct stat info {};
    if (path.empty() || ::lstat(path.c_str(), &info) != 0) {
        return std::nullopt;
    }
    const auto parent = canonicalPath(parentOf(path));
    if (!parent) {
        return std::nullopt;
    }
    Volume volume;
    volume.device = static_cast<std::uint64_t>(info.st_dev);
    struct statfs fileSystem {};
    if (::statfs(parent->c_str(), &fileSystem) == 0) {
        const auto type = static_cast<unsigned long>(fileSystem.f_type);
        volume.network = std::find(kNetworkFileSystems.begin(), kNetworkFileSystems.end(), type) !=
                         kNetworkFileSystems.end();
    }
    if (deviceOf(*parent) != volume.device) {
        // The path is itself a mount point.
        volume.topDirectory = joinPath(*parent, nameOf(path));
        return volume;
    }
    std::string top = *parent;
    while (top != "/") {
        const std::string up = parentOf(top);
        if (deviceOf(up) != volume.device) {
            break;
        }
        top = up;
    }
    volume.topDirectory = top;
    return volume;
}

}  // namespace quorvel::trash
