#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace quorvel::pdf {

// Limits on the predictor parameters of a stream's decode parameters.
inline constexpr std::int64_t kMaxPredictorColors = 32;
inline constexpr std::int64_t kMaxPredictorColumns = 1 << 24;

// The predictor entries of a filter's decode parameters.
struct PredictorParams {
    std::int64_t predictor = 1;
    std::int64_t colors = 1;
    std::int64_t bitsPerComponent = 8;
    std::int64_t columns = 1;

    friend bool operator==(const PredictorParams&, const PredictorParams&) = default;
};

// Undoes a predictor in place of the data: 1 is none, 2 is the TIFF horizontal difference, 10 to
// 15 are PNG rows that each start with their own type byte (None, Sub, Up, Average, Paeth).
// A final partial row is decoded as far as it goes. Fails with CosFormatException for a
// parameter out of range ("unsupported predictor N", "predictor Colors out of range: N", and the
// same for BitsPerComponent and Columns) and "invalid PNG predictor row type N". The output is
// never longer than the input.
std::vector<std::uint8_t> undoPredictor(std::vector<std::uint8_t> data, const PredictorParams& params);

}  // namespace quorvel::pdf
