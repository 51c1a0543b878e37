// Feeds arbitrary bytes to the raw DEFLATE decoder, its full parse, the lenient inflation and the
// verified native inflation, with zlib as the reference: whatever zlib decodes, ours must decode
// to the same bytes and length; malformed input may only throw the package's exceptions. Our
// encoder must round-trip whatever is decoded. Seeds come from make_corpus.py.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include <zlib.h>

#include "zip/checksums.h"
#include "zip/deflate.h"
#include "zip/errors.h"
#include "zip/inflate.h"
#include "zip/lenient_inflate.h"
#include "zip/native_inflate_io.h"

namespace {

using quorvel::zip::InflatedData;
using quorvel::zip::ZipException;

constexpr std::int64_t kMaxOutput = 1 << 18;

void check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

struct Reference {
    std::vector<std::uint8_t> bytes;
    std::size_t consumed = 0;
};

std::optional<Reference> zlibRaw(std::span<const std::uint8_t> data) {
    z_stream zs{};
    if (inflateInit2(&zs, -15) != Z_OK) {
        return std::nullopt;
    }
    Reference ref;
    ref.bytes.resize(static_cast<std::size_t>(kMaxOutput));
    zs.next_in = const_cast<Bytef*>(data.data());
    zs.avail_in = static_cast<uInt>(data.size());
    zs.next_out = ref.bytes.data();
    zs.avail_out = static_cast<uInt>(ref.bytes.size());
    const int rc = inflate(&zs, Z_FINISH);
    ref.bytes.resize(zs.total_out);
    ref.consumed = zs.total_in;
    inflateEnd(&zs);
    if (rc != Z_STREAM_END) {
        return std::nullopt;
    }
    return ref;
}

std::optional<InflatedData> ours(std::span<const std::uint8_t> data) {
    try {
        return quorvel::zip::inflateRawPrefix(data, kMaxOutput);
    } catch (const ZipException&) {
        return std::nullopt;
    }
}

void fuzzDecoder(std::span<const std::uint8_t> data) {
    const auto reference = zlibRaw(data);
    const auto result = ours(data);
    if (reference) {
        check(result.has_value());
        check(result->bytes == reference->bytes);
        check(result->consumed == reference->consumed);
    }
    if (!result) {
        return;
    }
    check(result->consumed <= data.size());
    const auto stream = data.first(result->consumed);
    const auto size = static_cast<std::int64_t>(result->bytes.size());

    const auto blocks = quorvel::zip::inflateRawBlocks(stream, size);
    check(blocks.has_value() && blocks->bytes == result->bytes);

    // The strict platform decoder accepts exactly what zlib accepts.
    std::vector<std::uint8_t> buffer(result->bytes.size() + 16);
    const bool verified = quorvel::zip::inflateVerifiedNative(stream, buffer, quorvel::zip::crc32(result->bytes));
    check(verified == reference.has_value());

    const auto again = quorvel::zip::deflateRaw(result->bytes);
    check(quorvel::zip::inflateRawPrefix(again, size).bytes == result->bytes);
}

void fuzzLenient(std::span<const std::uint8_t> data) {
    std::optional<std::vector<std::uint8_t>> oneShot;
    std::string oneShotError;
    try {
        oneShot = quorvel::zip::inflateLenient(data, quorvel::zip::kLenientInflateLimit);
    } catch (const ZipException& e) {
        oneShotError = e.what();
    }
    quorvel::zip::LenientInflateSession session({data.begin(), data.end()});
    session.ensure(10);
    const std::vector<std::uint8_t> early(session.prefix().begin(), session.prefix().end());
    session.ensure(1000);
    try {
        const auto& all = session.finish();
        check(oneShot.has_value() && all == *oneShot);
        check(early.size() <= all.size() && std::equal(early.begin(), early.end(), all.begin()));
    } catch (const ZipException& e) {
        check(!oneShot.has_value() && oneShotError == e.what());
    }
}

void fuzzEncoder(std::span<const std::uint8_t> data) {
    const auto stream = quorvel::zip::deflateRaw(data);
    const auto reference = zlibRaw(stream);
    check(reference.has_value() && reference->consumed == stream.size());
    check(std::equal(reference->bytes.begin(), reference->bytes.end(), data.begin(), data.end()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    fuzzDecoder(bytes);
    fuzzLenient(bytes);
    fuzzEncoder(bytes);
    return 0;
}
