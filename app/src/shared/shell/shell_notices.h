#pragma once

// What the shell tells the user about the machine and the connection: the offline and
// back-online strips (with the number of changes waiting to sync) and the notice that no file
// dialog program is installed.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/async/stream.h"
#include "core/async/subscription.h"

namespace quorvel::shell {

enum class BannerIcon { offline, backOnline };

// Texts are English sources, translated when shown.
struct BannerContent {
    BannerIcon icon = BannerIcon::offline;
    std::string title;
    std::string detail;  // empty: none
};

// `pendingCount` is nullopt before the first count arrives.
BannerContent offlineBanner(std::optional<int> pendingCount);
BannerContent backOnlineBanner();

struct BannerPalette {
    std::uint32_t background;
    std::uint32_t border;
    std::uint32_t icon;
    std::uint32_t title;
    std::uint32_t detail;
};
BannerPalette bannerPalette(bool dark);

// Follows the offline queue's length; nullopt until the first value.
class PendingCountTracker {
public:
    PendingCountTracker(Stream<int> pendingCounts, std::function<void()> onChanged = {});

    std::optional<int> latest() const { return latest_; }

private:
    std::optional<int> latest_;
    std::function<void()> onChanged_;
    Subscription subscription_;
};

inline constexpr std::string_view kFileDialogUnavailableKey = "file_dialog_unavailable";
inline constexpr std::string_view kFileDialogUnavailableMessageKey = "fileDialogUnavailable";
inline constexpr int kFileDialogUnavailableSeconds = 8;
inline constexpr std::string_view kNoDialogProgramTrace = "[FileDialog] no dialog program installed";

// The one process-wide place the guarded file picker reaches the notice through: it holds the
// show function of the notice registered last.
class FileDialogUnavailableSlot {
public:
    using Token = std::uint64_t;

    static FileDialogUnavailableSlot& shared();

    Token install(std::function<void()> show);
    // Empties the slot only while it still holds this token's function.
    void release(Token token);
    // The file picker found no dialog program; false when no notice is registered.
    bool notifyUnavailable() const;
    bool occupied() const { return static_cast<bool>(show_); }

private:
    std::function<void()> show_;
    Token token_ = 0;
    Token nextToken_ = 1;
};

// Registers itself in the slot while alive. `present` shows the notice on the current screen
// (replacing any snack bar) and returns false when there is no screen to show it on; then only
// `trace` hears of it.
class FileDialogUnavailableNotice {
public:
    using Present = std::function<bool()>;
    using Trace = std::function<void(std::string_view line)>;

    FileDialogUnavailableNotice(FileDialogUnavailableSlot& slot, Present present, Trace trace = {});
    FileDialogUnavailableNotice(const FileDialogUnavailableNotice&) = delete;
    FileDialogUnavailableNotice& operator=(const FileDialogUnavailableNotice&) = delete;
    ~FileDialogUnavailableNotice();

private:
    FileDialogUnavailableSlot& slot_;
    FileDialogUnavailableSlot::Token token_;
};

}  // namespace quorvel::shell
