#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "core/file_types/streamed_needle.h"

namespace quorvel::file_types {

// Reads a PDF's bytes once, in chunks of any size, for the two facts the signature check
// needs: whether the end marker "%%EOF" occurs, and whether the file carries an encryption
// dictionary.
//
// Encryption is the name /Encrypt used as a PDF token: outside comments, literal and hex
// strings and stream contents, and as a whole name (/EncryptMetadata is another name; #xx
// escapes are decoded). So a PDF that merely talks about "/Encrypt" in its text, its outline
// or its metadata is not taken for a password-protected one. Stream contents are skipped up
// to the keyword "endstream".
class PdfSignatureScan {
public:
    PdfSignatureScan();

    void feed(std::span<const std::uint8_t> bytes);

    bool sawEndMarker() const { return sawEndMarker_; }
    bool sawEncryptionDictionary() const { return sawEncrypt_; }

private:
    enum class State : std::uint8_t { normal, lessThan, comment, literal, hex, name, keyword, stream };

    // Longest name or keyword kept; longer ones cannot be the ones looked for.
    static constexpr std::size_t kMaxTokenBytes = 32;

    void step(std::uint8_t byte);
    void startToken(State state, std::uint8_t first);
    void finishName();
    void finishKeyword(std::uint8_t terminator);

    State state_ = State::normal;
    std::size_t literalDepth_ = 0;
    bool escaped_ = false;
    std::string token_;
    bool tokenTooLong_ = false;
    bool sawEndMarker_ = false;
    bool sawEncrypt_ = false;
    StreamedNeedle endMarker_;
    StreamedNeedle endStream_;
};

}  // namespace quorvel::file_types
