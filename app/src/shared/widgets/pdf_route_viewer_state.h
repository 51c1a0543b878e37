#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace quorvel::widgets {

// What the route-level PDF viewer shows for its source.
enum class PdfRouteView { document, noSource, fileGone, loadFailed };

// The viewer's state: a failure sticks to the source that failed, and a new source (compared by
// value) is tried afresh.
class PdfRouteViewerState {
 public:
  explicit PdfRouteViewerState(std::optional<std::string> source = std::nullopt) : source_(std::move(source)) {}

  void setSource(std::optional<std::string> source);
  void markFailed() { failed_ = true; }

  [[nodiscard]] const std::optional<std::string>& source() const { return source_; }
  [[nodiscard]] bool failed() const { return failed_; }

  // `localFileExists` answers for a local path (sources that are addresses are never "gone").
  template <class Exists>
  [[nodiscard]] PdfRouteView view(Exists&& localFileExists) const {
    if (!source_ || source_->empty()) {
      return PdfRouteView::noSource;
    }
    if (failed_) {
      return PdfRouteView::loadFailed;
    }
    if (!isAddress(*source_) && !localFileExists(*source_)) {
      return PdfRouteView::fileGone;
    }
    return PdfRouteView::document;
  }

  [[nodiscard]] static bool isAddress(std::string_view source);

 private:
  std::optional<std::string> source_;
  bool failed_ = false;
};

// Catalog key of the message shown instead of the document; empty for `document`.
[[nodiscard]] std::string_view pdfRouteMessageKey(PdfRouteView view);

// Initial state of the e-mail verification banner.
struct EmailVerificationBannerState {
  bool sending = false;
  bool sent = false;
  int pollCount = 0;
  bool checking = false;
  bool pollTimerActive = false;
};

}  // namespace quorvel::widgets
