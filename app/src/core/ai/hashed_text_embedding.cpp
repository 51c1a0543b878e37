#include "core/ai/hashed_text_embedding.h"

#include <cmath>
#include <cstdint>

#include <unicode/uchar.h>
#include <unicode/utf8.h>

namespace quorvel::ai {
namespace {

// FNV-1a, 64 bits: stable across runs and platforms, unlike std::hash.
std::uint64_t fnv1a(std::string_view bytes) {
    std::uint64_t hash = 14695981039346656037ULL;
    for (const char byte : bytes) {
        hash ^= static_cast<unsigned char>(byte);
        hash *= 1099511628211ULL;
    }
    return hash;
}

void addFeature(AiEmbedding& vector, std::string_view feature, double weight) {
    const std::uint64_t hash = fnv1a(feature);
    const std::size_t bucket = static_cast<std::size_t>(hash % HashedTextEmbedding::kDimension);
    // The top bit picks the sign, so collisions cancel out on average instead of adding up.
    vector[bucket] += (hash >> 63U) != 0 ? -weight : weight;
}

void appendUtf8(std::string& out, UChar32 codePoint) {
    char buffer[U8_MAX_LENGTH];
    std::int32_t length = 0;
    UBool failed = false;
    U8_APPEND(buffer, length, U8_MAX_LENGTH, codePoint, failed);
    if (!failed) {
        out.append(buffer, static_cast<std::size_t>(length));
    }
}

}  // namespace

std::vector<std::string> HashedTextEmbedding::words(std::string_view text) {
    if (text.size() > kMaxTextBytes) {
        text = text.substr(0, kMaxTextBytes);
    }
    std::vector<std::string> result;
    std::string current;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    const auto length = static_cast<std::int32_t>(text.size());
    std::int32_t offset = 0;
    while (offset < length) {
        UChar32 codePoint = 0;
        U8_NEXT(bytes, offset, length, codePoint);
        if (codePoint >= 0 && u_isalnum(codePoint)) {
            appendUtf8(current, u_foldCase(codePoint, U_FOLD_CASE_DEFAULT));
        } else if (!current.empty()) {
            result.push_back(std::move(current));
            current.clear();
        }
    }
    if (!current.empty()) {
        result.push_back(std::move(current));
    }
    return result;
}

AiEmbedding HashedTextEmbedding::embed(std::string_view text) {
    AiEmbedding vector(kDimension, 0.0);
    const std::vector<std::string> found = words(text);
    for (std::size_t i = 0; i < found.size(); ++i) {
        addFeature(vector, found[i], 1.0);
        if (i + 1 < found.size()) {
            addFeature(vector, found[i] + ' ' + found[i + 1], kPairWeight);
        }
    }
    double norm = 0.0;
    for (const double value : vector) {
        norm += value * value;
    }
    norm = std::sqrt(norm);
    if (norm > 0.0) {
        for (double& value : vector) {
            value /= norm;
        }
    }
    return vector;
}

}  // namespace quorvel::ai
