// Stream decoding through filter chains: data encoded by python3's zlib and base64 at test time,
// the dictionary forms of Filter and DecodeParms, the errors and the choice of incremental
// inflation; makeStream.
#include "cos/cos_filters.h"

#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cos/filter_test_support.h"
#include "cos/pdf_errors.h"
#include "zip/zlib_gzip.h"

namespace quorvel::pdf {
namespace {

using testing::bytesOf;
using testing::runPython;

CosObject name(const char* text) { return CosObject::name(text); }
CosObject integer(std::int64_t v) { return CosObject::integer(v); }

const char* const kSampleScript =
    "import sys; data = b\"\".join(b\"%d 0 0 RG 10 %d m 200 %d l S\\n\" % (i % 7, i, i) for i in range(3000));";

TEST(CosFilters, DecodesWhatPythonEncoded) {
    const auto data = runPython(std::string(kSampleScript) + " sys.stdout.buffer.write(data)");
    if (!data) {
        GTEST_SKIP() << "python3 is not installed";
    }
    const struct {
        const char* name;
        const char* encode;
        CosDict dict;
    } cases[] = {
        {"flate", "zlib.compress(data, 9)", CosDict{{"Filter", name("FlateDecode")}}},
        {"flate level 1", "zlib.compress(data, 1)", CosDict{{"F", name("Fl")}}},
        {"raw deflate", "(lambda c: c.compress(data) + c.flush())(zlib.compressobj(6, zlib.DEFLATED, -15))", CosDict{{"Filter", name("Fl")}}},
        {"a85 over flate", "base64.a85encode(zlib.compress(data), adobe=True, wrapcol=72)",
         CosDict{{"Filter", CosArray{name("ASCII85Decode"), name("FlateDecode")}}}},
        {"hex over a85", "base64.b16encode(base64.a85encode(data, adobe=True)) + b\">\"",
         CosDict{{"Filter", CosArray{name("AHx"), name("A85")}}}},
        {"crypt passes through", "zlib.compress(data)", CosDict{{"Filter", CosArray{name("Crypt"), name("Fl")}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto encoded = runPython(std::string("import zlib, base64; ") + kSampleScript +
                                       " sys.stdout.buffer.write(" + c.encode + ")");
        ASSERT_TRUE(encoded.has_value());
        EXPECT_EQ(CosFilters::decode(c.dict, *encoded), *data);
    }
}

TEST(CosFilters, DecodesPngPredictedFlateFromPython) {
    // Four RGB pixels a row, every row stored with the Up type (2) except the first (Sub, 1).
    const char* const script =
        "import sys, zlib\n"
        "rows = [bytes((r * 7 + i * 13) % 256 for i in range(12)) for r in range(50)]\n"
        "out = b\"\"\n"
        "prev = bytes(12)\n"
        "for n, row in enumerate(rows):\n"
        "    if n == 0:\n"
        "        out += b\"\\x01\" + bytes((row[i] - (row[i - 3] if i >= 3 else 0)) % 256 for i in range(12))\n"
        "    else:\n"
        "        out += b\"\\x02\" + bytes((row[i] - prev[i]) % 256 for i in range(12))\n"
        "    prev = row\n"
        "sys.stdout.buffer.write(b\"\".join(rows) if sys.argv[-1] == \"raw\" else zlib.compress(out))\n";
    const auto encoded = runPython(std::string(script));
    const auto raw = runPython(script, "raw");
    if (!encoded || !raw) {
        GTEST_SKIP() << "python3 is not installed";
    }
    const CosObject parms = CosDict{{"Predictor", integer(12)}, {"Colors", integer(3)}, {"Columns", integer(4)}};
    EXPECT_EQ(CosFilters::decode(CosDict{{"Filter", name("FlateDecode")}, {"DecodeParms", parms}}, *encoded), *raw);
    EXPECT_EQ(CosFilters::decode(CosDict{{"Filter", CosArray{name("Fl")}}, {"DP", CosArray{parms}}}, *encoded), *raw);
}

TEST(CosFilters, ReadsEveryFormOfFilterAndParameters) {
    const Bytes sample = testing::sampleData(3000, 9);
    const Bytes lzw0 = testing::encodeLzw(sample, 0);
    const Bytes lzw1 = testing::encodeLzw(sample, 1);
    const Bytes rle = [&] {
        Bytes out;
        for (std::size_t i = 0; i < sample.size(); i += 100) {
            const std::size_t n = std::min<std::size_t>(100, sample.size() - i);
            out.push_back(static_cast<std::uint8_t>(n - 1));
            out.insert(out.end(), sample.begin() + static_cast<std::ptrdiff_t>(i),
                       sample.begin() + static_cast<std::ptrdiff_t>(i + n));
        }
        out.push_back(128);
        return out;
    }();
    const struct {
        const char* name;
        CosDict dict;
        const Bytes* raw;
    } cases[] = {
        {"no filter", CosDict{}, &sample},
        {"null filter", CosDict{{"Filter", CosObject()}}, &sample},
        {"empty filter array", CosDict{{"Filter", CosArray{}}}, &sample},
        {"lzw default early change", CosDict{{"Filter", name("LZWDecode")}}, &lzw1},
        {"lzw early change 0", CosDict{{"Filter", name("LZW")}, {"DecodeParms", CosDict{{"EarlyChange", integer(0)}}}}, &lzw0},
        {"lzw parameters in array",
         CosDict{{"Filter", CosArray{name("LZW")}}, {"DecodeParms", CosArray{CosDict{{"EarlyChange", integer(0)}}}}}, &lzw0},
        {"null parameters", CosDict{{"Filter", CosArray{name("LZW")}}, {"DecodeParms", CosArray{CosObject()}}}, &lzw1},
        {"run length", CosDict{{"Filter", name("RunLengthDecode")}}, &rle},
        {"run length abbreviated", CosDict{{"F", CosArray{name("RL")}}}, &rle},
        {"predictor 1 explicit", CosDict{{"Filter", name("LZW")}, {"DP", CosDict{{"Predictor", integer(1)}}}}, &lzw1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CosFilters::decode(c.dict, *c.raw), sample);
    }
}

TEST(CosFilters, ResolvesIndirectEntriesThroughTheCaller) {
    const Bytes sample = testing::sampleData(500, 4);
    const CosDict dict{{"Filter", CosObject::ref(5)}, {"DecodeParms", CosArray{CosObject::ref(6)}}};
    const auto resolve = [](const CosObject& ref) {
        return ref.asRef().number == 5 ? CosObject(CosArray{name("LZWDecode")})
                                       : CosObject(CosDict{{"EarlyChange", CosObject::ref(7)}, {"Predictor", integer(1)}});
    };
    // EarlyChange stays a reference the resolver maps to a parameter dictionary, not a number:
    // it is ignored and the default applies.
    EXPECT_EQ(CosFilters::decode(dict, testing::encodeLzw(sample, 1), resolve), sample);
    // Without a resolver a referenced filter counts as absent.
    EXPECT_EQ(CosFilters::decode(CosDict{{"Filter", CosObject::ref(5)}}, sample), sample);
}

TEST(CosFilters, ReportsFailures) {
    const Bytes text = bytesOf("not compressed at all");
    const struct {
        const char* name;
        CosDict dict;
        std::string message;
    } cases[] = {
        {"dct", CosDict{{"Filter", name("DCTDecode")}}, "unsupported filter /DCTDecode"},
        {"jbig2 second", CosDict{{"Filter", CosArray{name("Crypt"), name("JBIG2Decode")}}}, "unsupported filter /JBIG2Decode"},
        {"abbreviation kept", CosDict{{"Filter", name("CCF")}}, "unsupported filter /CCF"},
        {"filter not a name", CosDict{{"Filter", integer(3)}}, "invalid stream filter entry"},
        {"array element not a name", CosDict{{"Filter", CosArray{CosObject::string("x")}}}, "invalid stream filter entry"},
        {"hex error passes", CosDict{{"Filter", name("AHx")}}, "invalid character in ASCIIHexDecode data"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            CosFilters::decode(c.dict, text);
            ADD_FAILURE() << "no error";
        } catch (const CosFormatException& e) {
            EXPECT_EQ(e.message(), c.message);
        }
    }
}

TEST(CosFilters, ReportsFlateAndPredictorErrorsAsFormatErrors) {
    const Bytes compressed = zip::zlibEncode(bytesOf("abcdefabcdef"));
    try {
        CosFilters::decode(CosDict{{"Filter", name("FlateDecode")}, {"DecodeParms", CosDict{{"Predictor", integer(15)}}}},
                           compressed);
        ADD_FAILURE() << "no error";
    } catch (const CosFormatException& e) {
        EXPECT_EQ(e.message(), "invalid PNG predictor row type 97");
    }
    try {
        CosFilters::decode(CosDict{{"Filter", name("FlateDecode")}}, Bytes{0xFF, 0xFF, 0xFF, 0xFF});
        ADD_FAILURE() << "no error";
    } catch (const PdfFormatException& e) {
        EXPECT_EQ(e.message().rfind("corrupt Flate stream: ", 0), 0u) << e.message();
    }
}

TEST(CosFilters, BoundsTheOutputOfEveryStep) {
    const Bytes big(5000, 'a');
    const struct {
        const char* name;
        CosDict dict;
        Bytes raw;
    } cases[] = {
        {"flate", CosDict{{"Filter", name("Fl")}}, zip::zlibEncode(big)},
        {"lzw", CosDict{{"Filter", name("LZW")}}, testing::encodeLzw(big, 1)},
        {"run length after flate", CosDict{{"Filter", CosArray{name("Fl"), name("RL")}}}, zip::zlibEncode(Bytes{0x81, 'x', 0x81, 'x', 0x81, 'x'})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            CosFilters::decode(c.dict, c.raw, {}, 300);
            ADD_FAILURE() << "no error";
        } catch (const CosFormatException& e) {
            EXPECT_EQ(e.message(), "stream decodes to more than 300 bytes");
        }
    }
    try {
        CosFilters::decode(CosDict{{"Filter", CosArray(std::vector<CosObject>(kMaxStreamFilters + 1, name("Crypt")))}}, big);
        ADD_FAILURE() << "no error";
    } catch (const CosFormatException& e) {
        EXPECT_EQ(e.message(), "stream has more than 64 filters");
    }
}

TEST(CosFilters, WrapsOtherFailures) {
    const auto throwing = [](const CosObject&) -> CosObject { throw std::out_of_range("boom"); };
    try {
        CosFilters::decode(CosDict{{"Filter", CosObject::ref(1)}}, bytesOf("x"), throwing);
        ADD_FAILURE() << "no error";
    } catch (const CosFormatException& e) {
        EXPECT_EQ(e.message().rfind("stream decoding failed: ", 0), 0u) << e.message();
    }
}

TEST(CosFilters, OffersIncrementalInflationOnlyForPlainFlate) {
    const Bytes compressed = zip::zlibEncode(testing::sampleData(2000, 2));
    const struct {
        const char* name;
        CosDict dict;
        bool session;
    } cases[] = {
        {"flate", CosDict{{"Filter", name("FlateDecode")}}, true},
        {"fl in array", CosDict{{"F", CosArray{name("Fl")}}}, true},
        {"predictor 1", CosDict{{"Filter", name("Fl")}, {"DecodeParms", CosDict{{"Predictor", integer(1)}}}}, true},
        {"predictor 9", CosDict{{"Filter", name("Fl")}, {"DP", CosArray{CosDict{{"Predictor", integer(9)}}}}}, true},
        {"tiff predictor", CosDict{{"Filter", name("Fl")}, {"DecodeParms", CosDict{{"Predictor", integer(2)}}}}, false},
        {"png predictor", CosDict{{"Filter", name("Fl")}, {"DecodeParms", CosDict{{"Predictor", integer(10)}}}}, false},
        {"two filters", CosDict{{"Filter", CosArray{name("Fl"), name("Fl")}}}, false},
        {"other filter", CosDict{{"Filter", name("LZWDecode")}}, false},
        {"no filter", CosDict{}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto session = CosFilters::inflateSession(CosStream(c.dict, compressed));
        ASSERT_EQ(session.has_value(), c.session);
        if (session) {
            EXPECT_EQ(session->finish(), testing::sampleData(2000, 2));
        }
    }
}

TEST(CosFilters, MakeStreamCompressesOnlyWhenItHelps) {
    const Bytes text = testing::sampleData(4000, 8);
    const CosStream compressed = makeStream(text);
    EXPECT_EQ(compressed.dict().name("Filter"), "FlateDecode");
    EXPECT_LT(compressed.data().size(), text.size());
    EXPECT_EQ(CosFilters::decode(compressed), text);

    const Bytes shortData(32, 'a');
    EXPECT_EQ(makeStream(shortData).data(), shortData);
    EXPECT_FALSE(makeStream(shortData).dict().contains("Filter"));

    Bytes noise(600);
    std::uint32_t state = 1;
    for (auto& b : noise) {
        state = state * 1664525u + 1013904223u;
        b = static_cast<std::uint8_t>(state >> 24);
    }
    EXPECT_EQ(makeStream(noise).data(), noise);
    EXPECT_FALSE(makeStream(noise).dict().contains("Filter"));

    const CosStream kept = makeStream(text, CosDict{{"Filter", name("ASCIIHexDecode")}, {"Type", name("XObject")}});
    EXPECT_EQ(kept.data(), text);
    EXPECT_EQ(kept.dict().name("Type"), "XObject");

    const CosStream typed = makeStream(text, CosDict{{"Type", name("XObject")}});
    EXPECT_EQ(typed.dict().name("Type"), "XObject");
    EXPECT_EQ(typed.dict().name("Filter"), "FlateDecode");
}

}  // namespace
}  // namespace quorvel::pdf
