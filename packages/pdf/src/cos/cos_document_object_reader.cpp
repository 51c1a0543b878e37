#include "cos/cos_document_object_reader.h"

#include <algorithm>
#include <string>

#include "cos/cos_parser.h"
#include "cos/pdf_errors.h"

namespace quorvel::pdf {

namespace {

bool isDigits(const std::string& text) {
    return !text.empty() && text.size() <= 10 &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool isBoundary(std::span<const std::uint8_t> data, std::size_t pos) {
    return pos >= data.size() || CosParser::byteClass(data[pos]) != CosParser::kRegular;
}

}  // namespace

std::optional<std::size_t> findBytes(std::span<const std::uint8_t> data, std::string_view text, std::size_t from) {
    if (from >= data.size() || text.empty()) {
        return std::nullopt;
    }
    const std::string_view haystack(reinterpret_cast<const char*>(data.data()), data.size());
    const auto pos = haystack.find(text, from);
    if (pos == std::string_view::npos) {
        return std::nullopt;
    }
    return pos;
}

std::optional<CosRef> IndirectObjectReader::headerAt(std::size_t offset, std::size_t* bodyStart) const {
    if (offset >= data_.size()) {
        return std::nullopt;
    }
    CosParser parser(data_);
    parser.setPosition(offset);
    const std::string number = parser.readKeyword();
    const std::string generation = parser.readKeyword();
    const std::string keyword = parser.readKeyword();
    if (!isDigits(number) || !isDigits(generation) || keyword != "obj") {
        return std::nullopt;
    }
    const auto n = std::stoull(number);
    const auto g = std::stoull(generation);
    if (n > CosParser::kMaxObjectNumber || g > CosParser::kMaxGeneration) {
        return std::nullopt;
    }
    if (bodyStart != nullptr) {
        *bodyStart = parser.position();
    }
    return CosRef{static_cast<std::uint32_t>(n), static_cast<std::uint32_t>(g)};
}

std::optional<std::size_t> IndirectObjectReader::findNear(std::string_view text, std::size_t offset) const {
    const std::size_t from = offset > kOffsetSearchWindow ? offset - kOffsetSearchWindow : 0;
    const std::size_t to = std::min(data_.size(), offset + kOffsetSearchWindow);
    std::optional<std::size_t> best;
    std::size_t pos = from;
    while (auto hit = findBytes(data_.subspan(0, to), text, pos)) {
        const bool startsToken = *hit == 0 || CosParser::byteClass(data_[*hit - 1]) != CosParser::kRegular;
        if (startsToken && isBoundary(data_, *hit + text.size())) {
            const auto distance = [offset](std::size_t p) { return p > offset ? p - offset : offset - p; };
            if (!best || distance(*hit) < distance(*best)) {
                best = hit;
            }
        }
        pos = *hit + 1;
    }
    return best;
}

IndirectObject IndirectObjectReader::readAt(std::size_t offset, std::optional<std::uint32_t> expected,
                                            const LengthResolver& lengthOf) const {
    std::size_t bodyStart = 0;
    auto ref = headerAt(offset, &bodyStart);
    if (expected && (!ref || ref->number != *expected)) {
        ref.reset();
        const std::string prefix = std::to_string(*expected) + " ";
        // Look for "N G obj" near the offset: find "N " candidates and check their headers.
        const std::size_t from = offset > kOffsetSearchWindow ? offset - kOffsetSearchWindow : 0;
        const std::size_t to = std::min(data_.size(), offset + kOffsetSearchWindow);
        std::optional<std::size_t> best;
        std::size_t pos = from;
        while (auto hit = findBytes(data_.subspan(0, to), prefix, pos)) {
            pos = *hit + 1;
            if (*hit > 0 && CosParser::byteClass(data_[*hit - 1]) == CosParser::kRegular) {
                continue;
            }
            std::size_t start = 0;
            const auto candidate = headerAt(*hit, &start);
            if (!candidate || candidate->number != *expected) {
                continue;
            }
            const auto distance = [offset](std::size_t p) { return p > offset ? p - offset : offset - p; };
            if (!best || distance(*hit) < distance(*best)) {
                best = hit;
                ref = candidate;
                bodyStart = start;
            }
        }
    }
    if (!ref) {
        throw CosFormatException("no object header", static_cast<std::int64_t>(offset));
    }
    CosParser parser(data_);
    parser.setPosition(bodyStart);
    CosObject value = parser.parseObject();
    const std::string keyword = parser.readKeyword();
    if (keyword == "stream" && value.isDict()) {
        return {*ref, readStreamData(value.asDict(), parser.position(), lengthOf)};
    }
    return {*ref, std::move(value)};
}

CosObject IndirectObjectReader::readStreamData(CosDict dict, std::size_t afterKeyword,
                                               const LengthResolver& lengthOf) const {
    std::size_t start = afterKeyword;
    if (start < data_.size() && data_[start] == '\r') {
        ++start;
    }
    if (start < data_.size() && data_[start] == '\n') {
        ++start;
    }
    std::optional<std::int64_t> length;
    if (const CosObject* entry = dict.get("Length")) {
        if (const auto* number = entry->getIf<CosNumber>()) {
            length = number->intValue();
        } else if (lengthOf) {
            length = lengthOf(*entry);
        }
    }
    if (length && *length >= 0 && static_cast<std::uint64_t>(*length) <= data_.size() - start) {
        const std::size_t end = start + static_cast<std::size_t>(*length);
        CosParser parser(data_);
        parser.setPosition(end);
        if (parser.readKeyword() == "endstream") {
            return CosStream(std::move(dict), Bytes(data_.begin() + static_cast<std::ptrdiff_t>(start),
                                                    data_.begin() + static_cast<std::ptrdiff_t>(end)));
        }
    }
    // A wrong or missing Length: the data runs up to "endstream", less one end-of-line.
    const auto found = findBytes(data_, "endstream", start);
    if (!found) {
        throw CosFormatException("missing endstream", static_cast<std::int64_t>(start));
    }
    std::size_t end = *found;
    if (end > start && data_[end - 1] == '\n') {
        --end;
    }
    if (end > start && data_[end - 1] == '\r') {
        --end;
    }
    return CosStream(std::move(dict), Bytes(data_.begin() + static_cast<std::ptrdiff_t>(start),
                                            data_.begin() + static_cast<std::ptrdiff_t>(end)));
}

}  // namespace quorvel::pdf
