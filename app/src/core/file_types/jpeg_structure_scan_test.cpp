#include "core/file_types/jpeg_structure_scan.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace quorvel::file_types {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes segment(std::uint8_t marker, const Bytes& payload) {
    const std::size_t length = payload.size() + 2;
    Bytes out = {0xFF, marker, static_cast<std::uint8_t>(length >> 8), static_cast<std::uint8_t>(length & 0xFF)};
    out.insert(out.end(), payload.begin(), payload.end());
    return out;
}

Bytes join(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& part : parts) {
        out.insert(out.end(), part.begin(), part.end());
    }
    return out;
}

const Bytes kSoi = {0xFF, 0xD8};
const Bytes kEoi = {0xFF, 0xD9};

bool completeWhole(const Bytes& bytes) {
    JpegStructureScan scan;
    scan.feed(bytes);
    return scan.complete();
}

bool completeByteByByte(const Bytes& bytes) {
    JpegStructureScan scan;
    for (const std::uint8_t byte : bytes) {
        scan.feed(std::span(&byte, 1));
    }
    return scan.complete();
}

TEST(JpegStructureScanTest, FindsTheMainPicturesEndMarker) {
    const Bytes scanHeader = segment(0xDA, {0x01, 0x01, 0x00, 0x00, 0x3F, 0x00});
    const Bytes thumbnail = join({kSoi, scanHeader, {0x12}, kEoi});
    struct Row {
        std::string label;
        Bytes bytes;
        bool complete;
    };
    const Row rows[] = {
        {"smallest", join({kSoi, kEoi}), true},
        {"segments and scan", join({kSoi, segment(0xE0, {1, 2, 3}), scanHeader, {0x11, 0x22}, kEoi}), true},
        {"stuffed bytes and restarts in the scan", join({kSoi, scanHeader, {0xFF, 0x00, 0xFF, 0xD3, 0x01}, kEoi}), true},
        {"fill bytes before a marker", join({kSoi, {0xFF, 0xFF}, kEoi}), true},
        {"progressive: tables between scans",
         join({kSoi, scanHeader, {0x01}, segment(0xC4, {0x00}), scanHeader, {0x02}, kEoi}), true},
        {"bytes after the end", join({kSoi, scanHeader, {0x01}, kEoi, {0x00, 0x00, 'f', 't', 'y', 'p'}}), true},
        {"thumbnail end marker inside a segment does not count",
         join({kSoi, segment(0xE1, thumbnail), scanHeader, {0x01}}), false},
        {"cut inside a segment", join({kSoi, {0xFF, 0xE1, 0x00, 0x10, 0xFF, 0xD9}}), false},
        {"no start marker", join({{0xFF, 0xD9}, kEoi}), false},
        {"garbage between segments", join({kSoi, {0x00}, kEoi}), false},
        {"length below two", join({kSoi, {0xFF, 0xE0, 0x00, 0x01}, kEoi}), false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        EXPECT_EQ(completeWhole(row.bytes), row.complete);
        EXPECT_EQ(completeByteByByte(row.bytes), row.complete);
    }
}

}  // namespace
}  // namespace quorvel::file_types
