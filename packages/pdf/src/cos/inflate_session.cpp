#include "cos/inflate_session.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "cos/pdf_errors.h"
#include "zip/errors.h"

namespace quorvel::pdf {

InflateSession::InflateSession(std::vector<std::uint8_t> raw) : session_(std::move(raw)) {}

bool InflateSession::ensure(std::size_t count) {
    try {
        return session_.ensure(static_cast<std::int64_t>(std::min<std::size_t>(count, INT64_MAX)));
    } catch (...) {
        return false;
    }
}

std::span<const std::uint8_t> InflateSession::prefix() const { return session_.prefix(); }

std::size_t InflateSession::available() const { return session_.available(); }

const std::vector<std::uint8_t>& InflateSession::finish() {
    try {
        return session_.finish();
    } catch (const zip::ZipException& e) {
        throw PdfFormatException(e.message());
    }
}

}  // namespace quorvel::pdf
