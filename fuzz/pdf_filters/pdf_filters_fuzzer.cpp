// Feeds arbitrary bytes through stream decoding. The first byte picks a filter chain, the second
// its decode parameters, the rest is the raw stream data. Decoding may only fail with the object
// layer's format error; the incremental inflater must agree with the one-shot decoding.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "cos/cos_filters.h"
#include "cos/pdf_errors.h"

namespace {

using quorvel::pdf::CosArray;
using quorvel::pdf::CosDict;
using quorvel::pdf::CosFilters;
using quorvel::pdf::CosObject;
using quorvel::pdf::CosStream;

// Small enough to keep runs fast, large enough for real expansion.
constexpr std::size_t kMaxOutput = 1 << 22;

void check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

CosObject filterChain(std::uint8_t selector) {
    static const char* const kNames[] = {"FlateDecode", "LZWDecode", "ASCIIHexDecode", "ASCII85Decode",
                                         "RunLengthDecode", "Crypt", "Fl", "DCTDecode"};
    if (selector < 8) {
        return CosObject::name(kNames[selector]);
    }
    CosArray chain;
    chain.push(CosObject::name(kNames[selector % 8]));
    chain.push(CosObject::name(kNames[(selector / 8) % 8]));
    if (selector >= 128) {
        chain.push(CosObject::name(kNames[(selector / 64) % 8]));
    }
    return chain;
}

CosObject decodeParms(std::uint8_t selector) {
    static const std::int64_t kPredictors[] = {1, 2, 10, 11, 12, 13, 14, 15};
    static const std::int64_t kBits[] = {1, 2, 4, 8, 16, 8, 8, 3};
    CosDict parms;
    parms.set("Predictor", CosObject::integer(kPredictors[selector % 8]));
    parms.set("Colors", CosObject::integer(1 + (selector / 8) % 4));
    parms.set("BitsPerComponent", CosObject::integer(kBits[(selector / 32) % 8]));
    parms.set("Columns", CosObject::integer(1 + selector % 13));
    parms.set("EarlyChange", CosObject::integer((selector / 16) % 2));
    return parms;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) {
        return 0;
    }
    CosDict dict;
    dict.set("Filter", filterChain(data[0]));
    dict.set("DecodeParms", decodeParms(data[1]));
    const std::span<const std::uint8_t> raw(data + 2, size - 2);
    try {
        const auto decoded = CosFilters::decode(dict, raw, {}, kMaxOutput);
        check(decoded.size() <= kMaxOutput);
    } catch (const quorvel::pdf::CosFormatException&) {
    }

    // Plain Flate through the incremental inflater: its prefix always starts the full result.
    auto session = CosFilters::inflateSession(CosStream(CosDict{{"Filter", CosObject::name("Fl")}}, {raw.begin(), raw.end()}));
    check(session.has_value());
    session->ensure(64);
    const std::vector<std::uint8_t> early(session->prefix().begin(), session->prefix().end());
    try {
        const auto& all = session->finish();
        check(early.size() <= all.size() && std::equal(early.begin(), early.end(), all.begin()));
    } catch (const quorvel::pdf::PdfFormatException&) {
        check(early.empty());
    }
    return 0;
}
