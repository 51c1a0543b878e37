#include "shared/shell/shell_notices.h"

#include <utility>

namespace quorvel::shell {

BannerContent offlineBanner(std::optional<int> pendingCount) {
    const int count = pendingCount.value_or(0);
    BannerContent content{BannerIcon::offline, "You are offline", {}};
    if (count == 0) {
        content.detail = "Changes will sync when you reconnect";
    } else if (count == 1) {
        content.detail = "1 change waiting to sync";
    } else {
        content.detail = std::to_string(count) + " changes waiting to sync";
    }
    return content;
}

BannerContent backOnlineBanner() { return {BannerIcon::backOnline, "Back online", {}}; }

BannerPalette bannerPalette(bool dark) {
    if (dark) {
        return {0xFF0F172A, 0xFF334155, 0xFFCBD5E1, 0xFFF8FAFC, 0xFFCBD5E1};
    }
    return {0xFFEDEFF3, 0xFFE2E8F0, 0xFF475569, 0xFF0F172A, 0xFF475569};
}

PendingCountTracker::PendingCountTracker(Stream<int> pendingCounts, std::function<void()> onChanged)
    : onChanged_(std::move(onChanged)), subscription_(pendingCounts.listen([this](const int& count) {
          latest_ = count;
          if (onChanged_) {
              onChanged_();
          }
      })) {}

FileDialogUnavailableSlot& FileDialogUnavailableSlot::shared() {
    static FileDialogUnavailableSlot slot;
    return slot;
}

FileDialogUnavailableSlot::Token FileDialogUnavailableSlot::install(std::function<void()> show) {
    show_ = std::move(show);
    token_ = nextToken_++;
    return token_;
}

void FileDialogUnavailableSlot::release(Token token) {
    if (token == token_) {
        show_ = nullptr;
        token_ = 0;
    }
}

bool FileDialogUnavailableSlot::notifyUnavailable() const {
    if (!show_) {
        return false;
    }
    show_();
    return true;
}

FileDialogUnavailableNotice::FileDialogUnavailableNotice(FileDialogUnavailableSlot& slot, Present present, Trace trace)
    : slot_(slot), token_(slot.install([present = std::move(present), trace = std::move(trace)] {
          if (!present() && trace) {
              trace(kNoDialogProgramTrace);
          }
      })) {}

FileDialogUnavailableNotice::~FileDialogUnavailableNotice() { slot_.release(token_); }

}  // namespace quorvel::shell
