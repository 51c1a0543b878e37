#pragma once

// Replaces a file's content so that a failure never leaves a half-written file: the bytes go to
// a temporary sibling (the path with ".quorvel-tmp" appended) in the same folder, are flushed to
// disk, and the sibling is renamed over the path. The file keeps its permission bits; a link is
// followed, so the file it points to is replaced and the link stays.
//
// When the temporary sibling cannot be written or renamed (a folder that allows writing the
// file but not creating new ones, say), the bytes are written in place instead, with the old
// content read first and written back if that write fails too.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string_view>

#include "core/async/future.h"
#include "core/async/scheduler.h"
#include "core/logging/app_logger.h"
#include "core/startup_checks/local_version_keeper.h"
#include "core/startup_checks/local_version_reason.h"

namespace quorvel::file_saving {

inline constexpr std::string_view kTemporarySuffix = ".quorvel-tmp";
inline constexpr std::string_view kRestoredLog = "Write failed; the original file was restored: ";
inline constexpr std::string_view kNotRestoredLog = "Write failed AND the original could not be restored: ";

// The sibling a safe write goes through.
std::filesystem::path temporarySibling(const std::filesystem::path& path);

// The write itself, on the calling thread. Throws std::system_error with the error of the
// in-place write when both ways failed; the errors of the first attempt, of removing the
// sibling and of reading the old content are not reported.
void writeFileSafelyNow(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                        AppLogger& logger = AppLogger::shared());

// With `keepVersion`, first keeps a local version of the present file under that reason (which
// never fails the write), then writes. Fails with the write's error.
Future<void> writeFileSafely(Scheduler& scheduler, const std::filesystem::path& path,
                             std::span<const std::uint8_t> bytes,
                             std::optional<startup_checks::LocalVersionReason> keepVersion = std::nullopt,
                             startup_checks::LocalVersionKeeper& keeper = startup_checks::localVersionKeeper(),
                             AppLogger& logger = AppLogger::shared());

}  // namespace quorvel::file_saving
