// Reading the data of a decoded entry: limits on sizes and expansion, decryption, inflation and
// the CRC-32 check, and the lighter ways for callers with a byte budget of their own.
#include "zip/zip_entry.h"

#include <algorithm>
#include <limits>
#include <string>
#include <utility>

#include "zip/checksums.h"
#include "zip/errors.h"
#include "zip/inflate.h"
#include "zip/native_inflate_io.h"
#include "zip/zip_crypto.h"

namespace quorvel::zip {
namespace {

// Entries up to this size are never refused for their ratio.
constexpr std::uint64_t kRatioFloor = 65536;
// DEFLATE cannot expand one byte to more than 1032 (plus a little for the block headers).
constexpr std::uint64_t kDeflateMaxExpansion = 1032;
constexpr std::uint64_t kDeflateExpansionAllowance = 1024;
// The inflater's first buffer is no larger than this multiple of the stored size (plus the
// allowance), so that a false declared size allocates nothing huge before data is seen.
constexpr std::uint64_t kHintExpansion = 64;
constexpr std::uint64_t kHintAllowance = 65536;
// Smaller deflated entries go straight to the package's inflater.
constexpr std::uint64_t kNativeMinimumSize = 32768;
constexpr int kAeTwo = 2;

bool exceedsRatio(std::uint64_t size, std::uint64_t compressedSize, const std::optional<std::uint64_t>& maxRatio) {
    if (!maxRatio || size <= kRatioFloor) {
        return false;
    }
    if (*maxRatio != 0 && compressedSize > std::numeric_limits<std::uint64_t>::max() / *maxRatio) {
        return false;
    }
    return size > compressedSize * *maxRatio;
}

ZipLimitException ratioError(const std::string& name, std::uint64_t maxRatio) {
    return ZipLimitException(name + " expands more than " + std::to_string(maxRatio) + " to one");
}

std::uint64_t hintCap(std::uint64_t storedLength) { return storedLength * kHintExpansion + kHintAllowance; }

std::uint64_t deflateCap(std::uint64_t storedLength) {
    return storedLength * kDeflateMaxExpansion + kDeflateExpansionAllowance;
}

struct EntryRead {
    std::shared_ptr<const Bytes> content;
    bool verified = false;
};

// Reads one entry through the archive it was decoded from.
EntryRead readEntry(const std::string& name, const ZipEntrySource& source) {
    ZipReadState& archive = *source.archive;
    const ZipLimits& limits = archive.limits;
    if (source.prefetched) {
        // Counted and checked when it was measured.
        if (exceedsRatio(source.prefetched->size(), source.compressedSize, limits.maxRatio)) {
            throw ratioError(name, *limits.maxRatio);
        }
        return {source.prefetched, false};
    }
    if (source.problem) {
        throw ZipFormatException(name + ": " + *source.problem);
    }
    if ((source.flags & kFlagStrongEncryption) != 0) {
        throw ZipUnsupportedException(name + ": strong encryption");
    }
    const std::uint64_t left =
        limits.maxTotalBytes > archive.inflatedBytes ? limits.maxTotalBytes - archive.inflatedBytes : 0;
    const std::uint64_t allowance = std::min(limits.maxEntryBytes, left);
    const std::uint64_t size = source.size;
    if (size > allowance) {
        throw ZipLimitException(name + " declares " + std::to_string(size) + " bytes");
    }
    if (exceedsRatio(size, source.compressedSize, limits.maxRatio)) {
        throw ratioError(name, *limits.maxRatio);
    }

    std::span<const std::uint8_t> stored = source.storedBytes();
    bool checkCrc = true;
    int method = source.method;
    const bool encrypted = (source.flags & kFlagEncrypted) != 0;
    Bytes decrypted;
    if (encrypted) {
        if (!archive.password) {
            throw ZipEncryptedException(name + " is encrypted", false);
        }
        if (method == kMethodAes) {
            if (!source.aes) {
                throw ZipFormatException(name + ": AES entry without its extra field");
            }
            decrypted = aesDecrypt(stored, *source.aes, *archive.password);
            method = source.aes->method;
            checkCrc = source.aes->vendorVersion != kAeTwo;
        } else {
            decrypted = pkDecrypt(stored, *archive.password, source.pkCheckByte());
        }
        stored = decrypted;
    }

    std::shared_ptr<const Bytes> content;
    bool nativeVerified = false;
    if (method == kMethodStored) {
        if (stored.size() != size) {
            throw ZipFormatException(name + ": stored size " + std::to_string(stored.size()) + " is not the declared " +
                                     std::to_string(size));
        }
        content = std::make_shared<const Bytes>(stored.begin(), stored.end());
    } else if (method == kMethodDeflated) {
        if (size > deflateCap(stored.size())) {
            throw ZipFormatException(name + ": declares " + std::to_string(size) + " bytes from " +
                                     std::to_string(stored.size()) + " compressed");
        }
        const std::uint64_t sizeHint = std::min(size, hintCap(stored.size()));
        std::optional<Bytes> buffer;
        if (archive.nativeInflate && checkCrc && size >= kNativeMinimumSize && size <= hintCap(stored.size())) {
            buffer.emplace(size + kNativeInflateSlack);
            if (inflateVerifiedNative(stored, *buffer, source.crc32)) {
                buffer->resize(size);
                content = std::make_shared<const Bytes>(std::move(*buffer));
                nativeVerified = true;
            }
        }
        if (!nativeVerified) {
            InflatedData inflated;
            try {
                inflated = buffer ? inflateRawPrefixInto(stored, std::move(*buffer), static_cast<std::int64_t>(size))
                                  : inflateRawPrefix(stored, static_cast<std::int64_t>(size), 0,
                                                     static_cast<std::int64_t>(sizeHint));
            } catch (const ZipLimitException&) {
                throw ZipFormatException(name + " inflates past its declared " + std::to_string(size) + " bytes");
            } catch (const ZipFormatException& e) {
                throw ZipFormatException(name + ": " + e.message());
            }
            if (inflated.bytes.size() != size) {
                throw ZipFormatException(name + " inflates to " + std::to_string(inflated.bytes.size()) +
                                         " bytes, not the declared " + std::to_string(size));
            }
            content = std::make_shared<const Bytes>(std::move(inflated.bytes));
        }
    } else {
        throw ZipUnsupportedException(name + ": compression method " + std::to_string(method));
    }

    if (exceedsRatio(content->size(), source.compressedSize, limits.maxRatio)) {
        throw ratioError(name, *limits.maxRatio);
    }
    if (checkCrc && !nativeVerified && crc32(*content) != source.crc32) {
        throw ZipFormatException(name + ": CRC-32 mismatch");
    }
    archive.inflatedBytes += content->size();
    return {content, (checkCrc || nativeVerified) && !encrypted};
}

}  // namespace

const Bytes& ZipEntry::content() {
    if (!content_) {
        content_ = read();
    }
    return *content_;
}

std::shared_ptr<const Bytes> ZipEntry::read() {
    if (content_) {
        return content_;
    }
    if (!source_) {
        return std::make_shared<const Bytes>();
    }
    EntryRead result = readEntry(name_, *source_);
    verified_ = verified_ || result.verified;
    return std::move(result.content);
}

std::optional<std::span<const std::uint8_t>> ZipEntry::compressedData() const {
    if (!source_ || source_->problem) {
        return std::nullopt;
    }
    return source_->storedBytes();
}

std::shared_ptr<const Bytes> ZipEntry::readWith(const Decoder& decode) {
    const auto stored = compressedData();
    if (!stored) {
        if (source_ && source_->problem) {
            throw ZipFormatException(name_ + ": " + *source_->problem);
        }
        content();
        return content_;
    }
    if (isEncrypted()) {
        throw ZipEncryptedException(name_ + " is encrypted", false);
    }
    auto result = std::make_shared<const Bytes>(decode(*stored));
    lastRead_ = result;
    return result;
}

std::shared_ptr<const Bytes> ZipEntry::readSound(std::uint64_t maxBytes) {
    if (!source_ || source_->problem || source_->prefetched || isEncrypted() || source_->method != kMethodDeflated ||
        !source_->archive->nativeInflate) {
        return nullptr;
    }
    const std::uint64_t size = source_->size;
    const std::span<const std::uint8_t> stored = source_->storedBytes();
    if (size < kNativeMinimumSize || size > maxBytes || size > deflateCap(stored.size())) {
        return nullptr;
    }
    Bytes buffer(size + kNativeInflateSlack);
    if (!inflateVerifiedNative(stored, buffer, source_->crc32)) {
        return nullptr;
    }
    buffer.resize(size);
    auto result = std::make_shared<const Bytes>(std::move(buffer));
    lastRead_ = result;
    verified_ = true;
    return result;
}

bool ZipEntry::verifyContent(const std::shared_ptr<const Bytes>& bytes) {
    if (!source_ || !bytes || bytes != lastRead_.lock()) {
        return false;
    }
    if (verified_) {
        return true;
    }
    if (bytes->size() != source_->size) {
        return false;
    }
    if (crc32(*bytes) == source_->crc32) {
        verified_ = true;
        return true;
    }
    return false;
}

}  // namespace quorvel::zip
