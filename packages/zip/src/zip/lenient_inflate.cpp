#include "zip/lenient_inflate.h"

#include <stdexcept>
#include <utility>

#include "zip/errors.h"
#include "zip/inflater.h"

namespace quorvel::zip {
namespace {

constexpr std::size_t kZlibHeaderLength = 2;
// A zlib header with a preset dictionary identifier (FDICT) is followed by its 4 bytes.
constexpr std::size_t kZlibDictionaryHeaderLength = 6;
constexpr std::uint8_t kZlibDictionaryFlag = 0x20;
constexpr std::uint8_t kZlibDeflateMethod = 8;

// Where to try decoding: a valid zlib header is skipped, anything else is tried raw and then as
// if it had a (damaged) 2-byte header.
std::vector<std::size_t> startOffsets(std::span<const std::uint8_t> data) {
    if (data.size() >= 2 && (data[0] & 0x0F) == kZlibDeflateMethod && ((data[0] << 8) | data[1]) % 31 == 0) {
        return {(data[1] & kZlibDictionaryFlag) != 0 ? kZlibDictionaryHeaderLength : kZlibHeaderLength};
    }
    return {0, kZlibHeaderLength};
}

ZipLimitException tooBig(std::int64_t limit) {
    return ZipLimitException("stream inflates to more than " + std::to_string(limit) + " bytes");
}

ZipFormatException nothingDecoded(const std::optional<std::string>& problem) {
    return ZipFormatException("corrupt Flate stream: " + problem.value_or("empty"));
}

std::vector<std::uint8_t> outputOf(Inflater& inflater) {
    const std::size_t length = inflater.outPos();
    std::vector<std::uint8_t> buffer = inflater.takeBuffer();
    buffer.resize(length);
    buffer.shrink_to_fit();
    return buffer;
}

}  // namespace

std::vector<std::uint8_t> inflateLenient(std::span<const std::uint8_t> data, std::int64_t maxOutput) {
    if (maxOutput < 0) {
        throw std::invalid_argument("maxOutput");
    }
    if (data.empty()) {
        return {};
    }
    std::optional<std::string> problem;
    for (const std::size_t offset : startOffsets(data)) {
        if (offset >= data.size()) {
            continue;
        }
        Inflater inflater(data, offset, maxOutput);
        try {
            inflater.run();
            if (static_cast<std::int64_t>(inflater.outPos()) > maxOutput) {
                throw tooBig(maxOutput);
            }
            return outputOf(inflater);
        } catch (const Inflater::TooBig&) {
            throw tooBig(maxOutput);
        } catch (const Inflater::Truncated&) {
            if (!problem) {
                problem = "truncated";
            }
        } catch (const Inflater::Corrupt& corrupt) {
            if (!problem) {
                problem = corrupt.reason;
            }
        }
        if (static_cast<std::int64_t>(inflater.outPos()) > maxOutput) {
            throw tooBig(maxOutput);
        }
        if (inflater.outPos() > 0) {
            return outputOf(inflater);  // what came before the damage
        }
    }
    throw nothingDecoded(problem);
}

LenientInflateSession::LenientInflateSession(std::vector<std::uint8_t> data) : data_(std::move(data)) {
    if (data_.empty()) {
        result_.emplace();
        return;
    }
    attempts_ = startOffsets(data_);
    nextAttempt();
}

LenientInflateSession::~LenientInflateSession() = default;
LenientInflateSession::LenientInflateSession(LenientInflateSession&&) noexcept = default;
LenientInflateSession& LenientInflateSession::operator=(LenientInflateSession&&) noexcept = default;

void LenientInflateSession::nextAttempt() {
    inflater_.reset();
    while (nextAttempt_ < attempts_.size()) {
        const std::size_t offset = attempts_[nextAttempt_++];
        if (offset < data_.size()) {
            inflater_ = std::make_unique<Inflater>(data_, offset, kLenientInflateLimit);
            return;
        }
    }
    error_ = std::make_exception_ptr(nothingDecoded(problem_));
}

bool LenientInflateSession::ensure(std::int64_t n) {
    for (;;) {
        if (result_) {
            return static_cast<std::int64_t>(result_->size()) >= n;
        }
        if (error_ || !inflater_) {
            return false;
        }
        if (static_cast<std::int64_t>(inflater_->outPos()) >= n) {
            return true;
        }
        advance(n);
    }
}

void LenientInflateSession::advance(std::int64_t n) {
    inflater_->setStopAt(n);
    try {
        if (!inflater_->run()) {
            return;  // paused with at least n bytes
        }
        if (static_cast<std::int64_t>(inflater_->outPos()) > kLenientInflateLimit) {
            error_ = std::make_exception_ptr(tooBig(kLenientInflateLimit));
            inflater_.reset();
            return;
        }
        keepOutput();
    } catch (const Inflater::TooBig&) {
        error_ = std::make_exception_ptr(tooBig(kLenientInflateLimit));
        inflater_.reset();
    } catch (const Inflater::Truncated&) {
        damaged("truncated");
    } catch (const Inflater::Corrupt& corrupt) {
        damaged(corrupt.reason);
    }
}

void LenientInflateSession::damaged(const char* problem) {
    if (!problem_) {
        problem_ = problem;
    }
    if (static_cast<std::int64_t>(inflater_->outPos()) > kLenientInflateLimit) {
        error_ = std::make_exception_ptr(tooBig(kLenientInflateLimit));
        inflater_.reset();
    } else if (inflater_->outPos() == 0) {
        nextAttempt();
    } else {
        keepOutput();
    }
}

void LenientInflateSession::keepOutput() {
    result_ = outputOf(*inflater_);
    inflater_.reset();
}

std::span<const std::uint8_t> LenientInflateSession::prefix() const {
    if (result_) {
        return *result_;
    }
    if (inflater_) {
        return inflater_->output();
    }
    return {};
}

const std::vector<std::uint8_t>& LenientInflateSession::finish() {
    ensure(Inflater::kNoStop);
    if (error_) {
        std::rethrow_exception(error_);
    }
    return *result_;
}

}  // namespace quorvel::zip
