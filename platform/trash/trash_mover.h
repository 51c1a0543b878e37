#pragma once

#include <sys/types.h>

#include <ctime>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "trash/trash_path_rules.h"
#include "trash/volume_probe.h"

namespace quorvel::trash {

struct TrashResult {
    bool trashed = false;
    // Empty when trashed.
    std::string code;

    friend bool operator==(const TrashResult&, const TrashResult&) = default;
};

// Who trashes, and where the home trash is.
struct TrashEnvironment {
    // The home folder without trailing slashes; empty when unknown (then nothing is protected).
    std::string home;
    // $XDG_DATA_HOME, holding the home trash (Trash/); empty when unknown.
    std::string dataHome;
    uid_t uid = 0;
    // The local time of the deletion, for DeletionDate.
    std::function<std::tm()> localNow;

    // From $HOME (else the password database), $XDG_DATA_HOME (else ~/.local/share), the real
    // user id and the local clock.
    static TrashEnvironment forCurrentUser();
};

// Moves files and folders into the freedesktop.org trash (Trash format 1.0), one path at a
// time: the .trashinfo file is created exclusively first, then the item is renamed into files/
// under the same name. Items on the home folder's file system go to the home trash
// ($XDG_DATA_HOME/Trash); items on another file system go to that file system's trash
// ($topdir/.Trash/$uid when an administrator set up a sticky $topdir/.Trash, else
// $topdir/.Trash-$uid), never on a network file system. Nothing is ever deleted.
class TrashMover {
public:
    explicit TrashMover(TrashEnvironment environment,
                        std::shared_ptr<const VolumeProbe> probe = std::make_shared<SystemVolumeProbe>());

    // The code why the path may not be moved, empty when it may: kInvalidPath (see
    // validateTrashPath; also checked with the links on the way resolved), kNotFound, kNoTrash.
    std::string checkTrashable(const std::string& path) const;
    TrashResult trashOnePath(const std::string& path) const;

private:
    struct Location {
        std::string directory;     // the trash folder, holding files/ and info/
        std::string topDirectory;  // for relative Path values; empty for the home trash
    };

    std::variant<Location, std::string> locate(const std::string& path) const;
    std::optional<std::string> topDirectoryTrash(const std::string& topDirectory) const;

    TrashEnvironment environment_;
    std::shared_ptr<const VolumeProbe> probe_;
};

}  // namespace quorvel::trash
