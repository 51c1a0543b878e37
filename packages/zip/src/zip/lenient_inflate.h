#pragma once

#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace quorvel::zip {

class Inflater;

// Output cap of the lenient inflation session (and of the PDF engine's one-shot calls).
inline constexpr std::int64_t kLenientInflateLimit = 268435456;

// Inflates a Flate stream that may be damaged: with or without a zlib header (a wrong header is
// tried without it), cut short or corrupt after good data. The likely start offsets are tried
// in turn; a damaged stream yields the bytes decoded before the damage. Fails only when no
// offset decodes anything: ZipFormatException "corrupt Flate stream: " + the first problem
// ("truncated", a corruption reason, or "empty"); ZipLimitException "stream inflates to more
// than <maxOutput> bytes" when the output passes maxOutput. Empty input gives empty output.
std::vector<std::uint8_t> inflateLenient(std::span<const std::uint8_t> data, std::int64_t maxOutput);

// Lenient inflation that decodes only as far as a reader asks (font tables of an embedded font,
// the first bytes of a stream). One reader at a time; never throws except from finish().
class LenientInflateSession {
public:
    explicit LenientInflateSession(std::vector<std::uint8_t> data);
    ~LenientInflateSession();
    LenientInflateSession(LenientInflateSession&&) noexcept;
    LenientInflateSession& operator=(LenientInflateSession&&) noexcept;
    LenientInflateSession(const LenientInflateSession&) = delete;
    LenientInflateSession& operator=(const LenientInflateSession&) = delete;

    // True when at least n inflated bytes are available, decoding further as needed; false when
    // the stream ended, broke off or failed before n bytes.
    bool ensure(std::int64_t n);
    // The bytes inflated so far; valid until the next ensure() or finish().
    std::span<const std::uint8_t> prefix() const;
    std::size_t available() const { return prefix().size(); }
    // Decodes to the end and returns the output, or throws the session's failure.
    const std::vector<std::uint8_t>& finish();

private:
    void nextAttempt();
    void advance(std::int64_t n);
    void damaged(const char* problem);
    void keepOutput();

    std::vector<std::uint8_t> data_;
    std::vector<std::size_t> attempts_;
    std::size_t nextAttempt_ = 0;  // index into attempts_ of the next offset to try
    std::unique_ptr<Inflater> inflater_;
    std::optional<std::string> problem_;
    std::optional<std::vector<std::uint8_t>> result_;
    std::exception_ptr error_;
};

}  // namespace quorvel::zip
