// Feeds arbitrary bytes to the gzip reader and the zlib writer. Malformed gzip may only throw the
// package's exceptions, and a decoded file's first member must agree with zlib's gzip reader;
// the zlib stream written for any input must pass zlib's own checks and decode back.
// Seeds come from make_corpus.py.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include <zlib.h>

#include "zip/errors.h"
#include "zip/lenient_inflate.h"
#include "zip/zlib_gzip.h"

namespace {

using quorvel::zip::ZipException;

void check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

// zlib's reading of the first gzip member, or false when zlib rejects it.
bool zlibFirstMember(std::span<const std::uint8_t> data, std::vector<std::uint8_t>& out, std::size_t cap) {
    z_stream zs{};
    if (inflateInit2(&zs, 15 + 16) != Z_OK) {
        return false;
    }
    out.resize(cap);
    zs.next_in = const_cast<Bytef*>(data.data());
    zs.avail_in = static_cast<uInt>(data.size());
    zs.next_out = out.data();
    zs.avail_out = static_cast<uInt>(out.size());
    const int rc = inflate(&zs, Z_FINISH);
    out.resize(zs.total_out);
    inflateEnd(&zs);
    return rc == Z_STREAM_END;
}

void fuzzGzip(std::span<const std::uint8_t> data) {
    std::vector<std::uint8_t> content;
    try {
        content = quorvel::zip::gzipDecode(data);
    } catch (const ZipException&) {
        return;
    }
    // The first member's content starts the result; zlib may reject what our lenient header
    // reading accepts (an unchecked header CRC), so only compare when zlib decodes it.
    std::vector<std::uint8_t> first;
    if (zlibFirstMember(data, first, content.size() + 1)) {
        check(first.size() <= content.size() && std::equal(first.begin(), first.end(), content.begin()));
    }
}

void fuzzZlibEncode(std::span<const std::uint8_t> data) {
    const auto stream = quorvel::zip::zlibEncode(data);
    std::vector<std::uint8_t> back(data.size() + 1);
    uLongf length = static_cast<uLongf>(back.size());
    check(uncompress(back.data(), &length, stream.data(), static_cast<uLong>(stream.size())) == Z_OK);
    check(length == data.size() && std::equal(data.begin(), data.end(), back.begin()));
    check(quorvel::zip::inflateLenient(stream, static_cast<std::int64_t>(data.size())) ==
          std::vector<std::uint8_t>(data.begin(), data.end()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    fuzzGzip(bytes);
    fuzzZlibEncode(bytes);
    return 0;
}
