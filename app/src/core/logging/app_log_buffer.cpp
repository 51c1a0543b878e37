#include "core/logging/app_log_buffer.h"

#include <algorithm>

#include "core/logging/log_time_format.h"
#include "regex/utf16.h"
#include "text/white_space.h"

namespace quorvel {

namespace {

bool isBlank(std::u16string_view piece) {
    return std::all_of(piece.begin(), piece.end(), text::isUnicodeWhiteSpace);
}

}  // namespace

AppLogBuffer::AppLogBuffer() : clock_(&systemClock_) {}

AppLogBuffer::AppLogBuffer(const WallClock& clock) : clock_(&clock) {}

AppLogBuffer& AppLogBuffer::instance() {
    static AppLogBuffer buffer;
    return buffer;
}

void AppLogBuffer::add(std::string_view level, std::string_view message, std::optional<std::string_view> error) {
    std::string text = formatLogTime(clock_->now());
    text += ' ';
    text += level;
    text += ' ';
    text += message;
    if (error) {
        text += " | ";
        text += *error;
    }

    // Pieces are prepared before taking the lock; a carriage return before a line feed
    // stays at the end of its piece.
    std::vector<std::string> pieces;
    std::string_view rest = text;
    while (true) {
        const std::size_t feed = rest.find('\n');
        const std::u16string piece = regex::toUtf16(rest.substr(0, feed));
        if (!isBlank(piece)) {
            pieces.push_back(regex::toUtf8(regex::truncateUtf16(piece, kMaxLineUnits)));
        }
        if (feed == std::string_view::npos) {
            break;
        }
        rest.remove_prefix(feed + 1);
    }

    const std::lock_guard lock(mutex_);
    for (std::string& piece : pieces) {
        lines_.push_back(std::move(piece));
        while (lines_.size() > kMaxLines) {
            lines_.pop_front();
        }
    }
}

std::vector<std::string> AppLogBuffer::recent(std::size_t max) const {
    const std::lock_guard lock(mutex_);
    const std::size_t count = std::min(max, lines_.size());
    return {lines_.end() - static_cast<std::ptrdiff_t>(count), lines_.end()};
}

}  // namespace quorvel
