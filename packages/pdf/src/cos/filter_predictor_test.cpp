// Predictors: PNG rows of every type and TIFF differences at every component size, checked
// against samples predicted here, plus the parameter checks.
#include "cos/filter_predictor.h"

#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cos/filter_test_support.h"
#include "cos/pdf_errors.h"

namespace quorvel::pdf {
namespace {

using Bytes = std::vector<std::uint8_t>;

int paethOf(int a, int b, int c) {
    const int p = a + b - c;
    const int pa = std::abs(p - a);
    const int pb = std::abs(p - b);
    const int pc = std::abs(p - c);
    return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
}

// Predicts raw rows the way a PNG writer does, row type chosen per row from `types`.
Bytes pngPredict(const Bytes& raw, std::size_t rowBytes, std::size_t pixelBytes, const std::vector<int>& types) {
    Bytes out;
    for (std::size_t start = 0, row = 0; start < raw.size(); start += rowBytes, ++row) {
        const int type = types[row % types.size()];
        out.push_back(static_cast<std::uint8_t>(type));
        for (std::size_t i = 0; i < rowBytes && start + i < raw.size(); ++i) {
            const int x = raw[start + i];
            const int a = i >= pixelBytes ? raw[start + i - pixelBytes] : 0;
            const int b = row > 0 ? raw[start + i - rowBytes] : 0;
            const int c = row > 0 && i >= pixelBytes ? raw[start + i - rowBytes - pixelBytes] : 0;
            const int predicted = type == 1 ? a : type == 2 ? b : type == 3 ? (a + b) / 2 : type == 4 ? paethOf(a, b, c) : 0;
            out.push_back(static_cast<std::uint8_t>(x - predicted));
        }
    }
    return out;
}

unsigned component(const Bytes& row, std::size_t start, std::size_t index, unsigned bits) {
    if (bits == 16) {
        return (static_cast<unsigned>(row[start + 2 * index]) << 8) | row[start + 2 * index + 1];
    }
    const std::size_t bit = index * bits;
    return (row[start + bit / 8] >> (8 - bits - bit % 8)) & ((1u << bits) - 1);
}

void setComponent(Bytes& row, std::size_t start, std::size_t index, unsigned bits, unsigned value) {
    if (bits == 16) {
        row[start + 2 * index] = static_cast<std::uint8_t>(value >> 8);
        row[start + 2 * index + 1] = static_cast<std::uint8_t>(value);
        return;
    }
    const std::size_t bit = index * bits;
    const unsigned shift = 8 - bits - static_cast<unsigned>(bit % 8);
    const unsigned mask = ((1u << bits) - 1) << shift;
    row[start + bit / 8] = static_cast<std::uint8_t>((row[start + bit / 8] & ~mask) | ((value << shift) & mask));
}

// TIFF predictor 2 over whole rows: each component minus the same component of the pixel before.
Bytes tiffPredict(const Bytes& raw, std::size_t rowBytes, std::size_t colors, std::size_t columns, unsigned bits) {
    Bytes out = raw;
    const unsigned mask = bits == 16 ? 0xFFFFu : (1u << bits) - 1;
    for (std::size_t start = 0; start + rowBytes <= raw.size(); start += rowBytes) {
        for (std::size_t i = colors; i < colors * columns; ++i) {
            setComponent(out, start, i, bits, (component(raw, start, i, bits) - component(raw, start, i - colors, bits)) & mask);
        }
    }
    return out;
}

TEST(FilterPredictor, UndoesPngRowsOfEveryType) {
    const struct {
        const char* name;
        std::int64_t colors;
        std::int64_t bits;
        std::int64_t columns;
        std::vector<int> types;
    } cases[] = {
        {"gray 8 all types", 1, 8, 17, {0, 1, 2, 3, 4}},
        {"rgb 8 paeth", 3, 8, 9, {4}},
        {"rgb 8 average and up", 3, 8, 5, {3, 2}},
        {"rgba 16 sub and paeth", 4, 16, 3, {1, 4}},
        {"1 bit (pixel of one byte)", 1, 1, 20, {1, 2, 3, 4}},
        {"4 bit two colors", 2, 4, 7, {4, 3, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::size_t rowBytes = static_cast<std::size_t>((c.colors * c.bits * c.columns + 7) / 8);
        const std::size_t pixelBytes = std::max<std::size_t>(1, static_cast<std::size_t>((c.colors * c.bits + 7) / 8));
        const Bytes raw = testing::sampleData(rowBytes * 6 + rowBytes / 2, 11);  // ends in a partial row
        const Bytes predicted = pngPredict(raw, rowBytes, pixelBytes, c.types);
        for (std::int64_t predictor = 10; predictor <= 15; ++predictor) {
            EXPECT_EQ(undoPredictor(predicted, {predictor, c.colors, c.bits, c.columns}), raw) << predictor;
        }
    }
}

TEST(FilterPredictor, UndoesTiffDifferencesAtEveryComponentSize) {
    // Fixed sample: one gray 8-bit row 10 +5 +5 -3 and a 1-bit row whose bits flip where set.
    EXPECT_EQ(undoPredictor({10, 5, 5, 253}, {2, 1, 8, 4}), (Bytes{10, 15, 20, 17}));
    EXPECT_EQ(undoPredictor({0b10100000}, {2, 1, 1, 8}), (Bytes{0b11000000}));
    const struct {
        std::int64_t colors;
        std::int64_t bits;
        std::int64_t columns;
    } cases[] = {{1, 1, 13}, {1, 2, 9}, {3, 4, 5}, {1, 8, 31}, {3, 8, 7}, {4, 16, 5}, {2, 16, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE("colors " + std::to_string(c.colors) + " bits " + std::to_string(c.bits) + " columns " +
                     std::to_string(c.columns));
        const std::size_t rowBytes = static_cast<std::size_t>((c.colors * c.bits * c.columns + 7) / 8);
        const Bytes raw = testing::sampleData(rowBytes * 5, 5);
        Bytes expected = raw;
        // Padding bits at the end of a row are not pixels: they come back as they were sent.
        const Bytes predicted = tiffPredict(raw, rowBytes, static_cast<std::size_t>(c.colors),
                                            static_cast<std::size_t>(c.columns), static_cast<unsigned>(c.bits));
        EXPECT_EQ(undoPredictor(predicted, {2, c.colors, c.bits, c.columns}), expected);
    }
}

TEST(FilterPredictor, LeavesDataAloneWithoutPredictor) {
    const Bytes data = {1, 2, 3};
    EXPECT_EQ(undoPredictor(data, {1, 0, 3, 0}), data);
}

TEST(FilterPredictor, RejectsParametersOutOfRange) {
    const struct {
        PredictorParams params;
        std::string message;
    } cases[] = {
        {{3, 1, 8, 1}, "unsupported predictor 3"},
        {{16, 1, 8, 1}, "unsupported predictor 16"},
        {{-1, 1, 8, 1}, "unsupported predictor -1"},
        {{12, 0, 8, 1}, "predictor Colors out of range: 0"},
        {{12, 33, 8, 1}, "predictor Colors out of range: 33"},
        {{2, 1, 3, 1}, "predictor BitsPerComponent out of range: 3"},
        {{2, 1, 32, 1}, "predictor BitsPerComponent out of range: 32"},
        {{12, 1, 8, 0}, "predictor Columns out of range: 0"},
        {{12, 1, 8, 1LL << 40}, "predictor Columns out of range: 1099511627776"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        try {
            undoPredictor({2, 0, 0}, c.params);
            ADD_FAILURE() << "no error";
        } catch (const CosFormatException& e) {
            EXPECT_EQ(e.message(), c.message);
        }
    }
}

TEST(FilterPredictor, RejectsUnknownPngRowType) {
    try {
        undoPredictor({0, 1, 2, 5, 1, 2}, {12, 1, 8, 2});
        ADD_FAILURE() << "no error";
    } catch (const CosFormatException& e) {
        EXPECT_EQ(e.message(), "invalid PNG predictor row type 5");
    }
}

}  // namespace
}  // namespace quorvel::pdf
