#include "cloud_local/store/document_codec.h"

#include <bit>
#include <cstring>
#include <stdexcept>
#include <utility>

#include "cloud/backend_failure.h"
#include "cloud/cloud_error_codes.h"

namespace quorvel::cloud_local {

namespace {

using cloud::CloudArray;
using cloud::CloudBytes;
using cloud::CloudMap;
using cloud::CloudTimestamp;
using cloud::CloudValue;
using cloud::DocumentReference;

enum Tag : std::uint8_t {
    kNull = 0,
    kFalse = 1,
    kTrue = 2,
    kInteger = 3,
    kDouble = 4,
    kTimestamp = 5,
    kString = 6,
    kBytes = 7,
    kReference = 8,
    kArray = 9,
    kMap = 10,
};

void putVarint(std::string& out, std::uint64_t value) {
    while (value >= 0x80) {
        out += static_cast<char>((value & 0x7f) | 0x80);
        value >>= 7;
    }
    out += static_cast<char>(value);
}

std::uint64_t zigzag(std::int64_t value) {
    return (static_cast<std::uint64_t>(value) << 1) ^ static_cast<std::uint64_t>(value >> 63);
}

std::int64_t unzigzag(std::uint64_t value) {
    return static_cast<std::int64_t>((value >> 1) ^ (~(value & 1) + 1));
}

void putText(std::string& out, Tag tag, std::string_view text) {
    out += static_cast<char>(tag);
    putVarint(out, text.size());
    out.append(text);
}

void encodeValue(std::string& out, const CloudValue& value);

void encodeMapBody(std::string& out, const CloudMap& map) {
    putVarint(out, map.size());
    for (const auto& [name, field] : map) {
        putVarint(out, name.size());
        out.append(name);
        encodeValue(out, field);
    }
}

void encodeValue(std::string& out, const CloudValue& value) {
    std::visit(
        [&out](const auto& v) {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, std::nullptr_t>) {
                out += static_cast<char>(kNull);
            } else if constexpr (std::is_same_v<V, bool>) {
                out += static_cast<char>(v ? kTrue : kFalse);
            } else if constexpr (std::is_same_v<V, std::int64_t>) {
                out += static_cast<char>(kInteger);
                putVarint(out, zigzag(v));
            } else if constexpr (std::is_same_v<V, double>) {
                out += static_cast<char>(kDouble);
                const auto bits = std::bit_cast<std::uint64_t>(v);
                for (int shift = 0; shift < 64; shift += 8) {
                    out += static_cast<char>((bits >> shift) & 0xff);
                }
            } else if constexpr (std::is_same_v<V, CloudTimestamp>) {
                out += static_cast<char>(kTimestamp);
                putVarint(out, zigzag(v.micros));
            } else if constexpr (std::is_same_v<V, std::string>) {
                putText(out, kString, v);
            } else if constexpr (std::is_same_v<V, CloudBytes>) {
                putText(out, kBytes, std::string_view(reinterpret_cast<const char*>(v.data()), v.size()));
            } else if constexpr (std::is_same_v<V, DocumentReference>) {
                putText(out, kReference, v.path());
            } else if constexpr (std::is_same_v<V, CloudArray>) {
                out += static_cast<char>(kArray);
                putVarint(out, v.size());
                for (const auto& element : v) {
                    encodeValue(out, element);
                }
            } else if constexpr (std::is_same_v<V, CloudMap>) {
                out += static_cast<char>(kMap);
                encodeMapBody(out, v);
            } else {
                throw cloud::DatabaseFailure(std::string(cloud::codes::kInvalidArgument),
                                             "Sentinel values can only be used in set() and update().");
            }
        },
        value.storage());
}

class Reader {
public:
    explicit Reader(std::string_view bytes)
        : at_(reinterpret_cast<const std::uint8_t*>(bytes.data())), end_(at_ + bytes.size()) {}

    [[noreturn]] static void corrupt(const char* why) {
        throw cloud::DatabaseFailure(std::string(cloud::codes::kInternal),
                                     std::string("Stored document data is corrupt: ") + why);
    }

    std::size_t remaining() const { return static_cast<std::size_t>(end_ - at_); }
    bool done() const { return at_ == end_; }

    std::uint8_t byte() {
        if (at_ == end_) {
            corrupt("unexpected end");
        }
        return *at_++;
    }

    std::uint64_t varint() {
        std::uint64_t value = 0;
        for (int shift = 0; shift < 64; shift += 7) {
            const std::uint8_t b = byte();
            value |= static_cast<std::uint64_t>(b & 0x7f) << shift;
            if ((b & 0x80) == 0) {
                // One spelling per number: no trailing zero groups.
                if (b == 0 && shift > 0) {
                    corrupt("varint not minimal");
                }
                if (shift == 63 && b > 1) {
                    corrupt("varint overflow");
                }
                return value;
            }
        }
        corrupt("varint too long");
    }

    std::string_view text() {
        const std::uint64_t size = varint();
        if (size > remaining()) {
            corrupt("length past the end");
        }
        std::string_view view(reinterpret_cast<const char*>(at_), static_cast<std::size_t>(size));
        at_ += size;
        return view;
    }

    // A count of items each taking at least `minBytes`; refuses counts the rest cannot hold.
    std::size_t count(std::size_t minBytes) {
        const std::uint64_t n = varint();
        if (n > remaining() / minBytes) {
            corrupt("count past the end");
        }
        return static_cast<std::size_t>(n);
    }

    CloudValue value(int depth);
    CloudMap mapBody(int depth);

private:
    const std::uint8_t* at_;
    const std::uint8_t* end_;
};

CloudMap Reader::mapBody(int depth) {
    // Each entry is at least a key length byte and a tag byte.
    const std::size_t n = count(2);
    CloudMap map;
    for (std::size_t i = 0; i < n; ++i) {
        const std::string_view name = text();
        if (!map.empty() && !(map.rbegin()->first < name)) {
            corrupt("map keys out of order");
        }
        map.emplace_hint(map.end(), std::string(name), value(depth + 1));
    }
    return map;
}

CloudValue Reader::value(int depth) {
    if (depth > CloudValue::kMaxNestingDepth) {
        corrupt("nesting deeper than the limit");
    }
    switch (byte()) {
    case kNull:
        return nullptr;
    case kFalse:
        return false;
    case kTrue:
        return true;
    case kInteger:
        return unzigzag(varint());
    case kDouble: {
        if (remaining() < 8) {
            corrupt("unexpected end");
        }
        std::uint64_t bits = 0;
        for (int shift = 0; shift < 64; shift += 8) {
            bits |= static_cast<std::uint64_t>(*at_++) << shift;
        }
        return std::bit_cast<double>(bits);
    }
    case kTimestamp: {
        const CloudTimestamp timestamp{unzigzag(varint())};
        if (!timestamp.inRange()) {
            corrupt("time stamp out of range");
        }
        return timestamp;
    }
    case kString:
        return std::string(text());
    case kBytes: {
        const std::string_view raw = text();
        return CloudBytes(raw.begin(), raw.end());
    }
    case kReference: {
        const std::string_view path = text();
        const std::size_t segments = cloud::CollectionReference::segmentCount(path);
        if (segments == 0 || segments % 2 != 0) {
            corrupt("reference is not a document path");
        }
        return DocumentReference(std::string(path));
    }
    case kArray: {
        const std::size_t n = count(1);
        CloudArray elements;
        elements.reserve(n);
        for (std::size_t i = 0; i < n; ++i) {
            elements.push_back(value(depth + 1));
        }
        return elements;
    }
    case kMap:
        return mapBody(depth);
    default:
        corrupt("unknown value tag");
    }
}

}  // namespace

std::string DocumentCodec::encode(const CloudMap& data) {
    std::string out;
    encodeInto(out, data);
    return out;
}

void DocumentCodec::encodeInto(std::string& out, const CloudMap& data) {
    out += static_cast<char>(kFormat);
    encodeMapBody(out, data);
}

CloudMap DocumentCodec::decode(std::string_view bytes) {
    Reader reader(bytes);
    if (reader.byte() != kFormat) {
        Reader::corrupt("unknown format");
    }
    CloudMap data = reader.mapBody(0);
    if (!reader.done()) {
        Reader::corrupt("bytes after the document");
    }
    return data;
}

}  // namespace quorvel::cloud_local
