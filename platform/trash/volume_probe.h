#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace quorvel::trash {

// The mounted file system an existing path lies on.
struct Volume {
    std::uint64_t device = 0;
    // Its mount point ($topdir), a canonical path; the path itself when it is the mount point.
    std::string topDirectory;
    // A network file system: no trash is made on it.
    bool network = false;
};

class VolumeProbe {
public:
    virtual ~VolumeProbe() = default;
    // Nothing when the path does not exist. A link is judged by where the link itself lies.
    virtual std::optional<Volume> volumeOf(const std::string& path) const = 0;
};

// The real file systems: the device from lstat, the mount point by walking up the canonical
// parent folders while the device stays the same, the kind from statfs.
class SystemVolumeProbe final : public VolumeProbe {
public:
    std::optional<Volume> volumeOf(const std::string& path) const override;
};

}  // namespace quorvel::trash
