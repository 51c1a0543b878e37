#include "cos/cos_xref.h"

#include <algorithm>
#include <set>
#include <string>

#include "cos/cos_document_object_reader.h"
#include "cos/cos_filters.h"
#include "cos/cos_parser.h"
#include "cos/pdf_errors.h"

namespace quorvel::pdf {

bool XrefMap::add(std::uint32_t number, const XrefEntry& entry) {
    // Object 0 heads the free list and is never a real object, whatever a damaged file claims.
    if (number > kMaxObjectNumber || entries_.size() >= kMaxEntries ||
        (number == 0 && entry.kind != XrefEntry::Kind::Free)) {
        return false;
    }
    const auto [it, inserted] = entries_.emplace(number, entry);
    (void)it;
    if (inserted) {
        order_.push_back(number);
    }
    return inserted;
}

void XrefMap::put(std::uint32_t number, const XrefEntry& entry) {
    if (!add(number, entry) && number <= kMaxObjectNumber && (number != 0 || entry.kind == XrefEntry::Kind::Free)) {
        const auto it = entries_.find(number);
        if (it != entries_.end()) {
            it->second = entry;
        }
    }
}

const XrefEntry* XrefMap::find(std::uint32_t number) const {
    const auto it = entries_.find(number);
    return it == entries_.end() ? nullptr : &it->second;
}

namespace {

bool isDigits(const std::string& text) {
    return !text.empty() && text.size() <= 20 &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::optional<std::int64_t> directInt(const CosDict& dict, std::string_view key) {
    const CosObject* value = dict.get(key);
    if (value == nullptr || !value->isNumber()) {
        return std::nullopt;
    }
    return value->asNumber().intValue();
}

class ChainReader {
public:
    explicit ChainReader(std::span<const std::uint8_t> data) : data_(data), objects_(data) {}

    XrefTable run() {
        const auto start = CosXrefReader::lastStartxref(data_);
        if (!start) {
            throw CosFormatException("no startxref");
        }
        XrefTable table;
        std::set<std::size_t> visited;
        std::optional<std::size_t> next = *start;
        bool first = true;
        while (next) {
            if (!visited.insert(*next).second || visited.size() > CosXrefReader::kMaxChainLength) {
                break;  // a /Prev loop, or a chain too long to be real
            }
            CosDict trailer = readSection(*next, table.map);
            if (first) {
                table.trailer = trailer;
                first = false;
            } else {
                for (const auto& [key, value] : trailer) {
                    if (key != "Prev" && key != "XRefStm" && !table.trailer.contains(key)) {
                        table.trailer.set(key, value);
                    }
                }
            }
            next.reset();
            if (const auto prev = directInt(trailer, "Prev"); prev && *prev >= 0) {
                next = static_cast<std::size_t>(*prev);
            }
        }
        return table;
    }

private:
    // Reads the section at offset (tolerating a small offset error) and returns its trailer.
    CosDict readSection(std::size_t offset, XrefMap& map) {
        CosParser parser(data_);
        parser.setPosition(std::min(offset, data_.size()));
        const std::string keyword = parser.readKeyword();
        if (keyword == "xref") {
            return readClassic(parser, map);
        }
        if (objects_.headerAt(offset)) {
            return readStream(offset, map);
        }
        if (const auto near = objects_.findNear("xref", offset)) {
            parser.setPosition(*near + 4);
            return readClassic(parser, map);
        }
        throw CosFormatException("no cross-reference section", static_cast<std::int64_t>(offset));
    }

    CosDict readClassic(CosParser& parser, XrefMap& map) {
        std::vector<std::pair<std::uint32_t, XrefEntry>> entries;
        while (true) {
            const std::size_t at = parser.position();
            const std::string first = parser.readKeyword();
            if (first == "trailer") {
                break;
            }
            const std::string second = parser.readKeyword();
            if (!isDigits(first) || !isDigits(second)) {
                throw CosFormatException("damaged cross-reference table", static_cast<std::int64_t>(at));
            }
            const auto start = std::stoull(first);
            const auto count = std::stoull(second);
            // Every entry takes at least 18 bytes, which bounds any honest count.
            if (start > XrefMap::kMaxObjectNumber || count > (data_.size() - parser.position()) / 18 + 1) {
                throw CosFormatException("damaged cross-reference table", static_cast<std::int64_t>(at));
            }
            for (std::uint64_t i = 0; i < count; ++i) {
                const std::string offset = parser.readKeyword();
                const std::string generation = parser.readKeyword();
                const std::string type = parser.readKeyword();
                if (!isDigits(offset) || !isDigits(generation) || (type != "n" && type != "f")) {
                    throw CosFormatException("damaged cross-reference entry",
                                             static_cast<std::int64_t>(parser.position()));
                }
                XrefEntry entry;
                entry.kind = type == "n" ? XrefEntry::Kind::InFile : XrefEntry::Kind::Free;
                entry.offset = std::stoull(offset);
                entry.generation = static_cast<std::uint32_t>(std::min<std::uint64_t>(std::stoull(generation), 65535));
                entries.emplace_back(static_cast<std::uint32_t>(start + i), entry);
            }
        }
        // A common writer fault: a first subsection "1 n" whose first entry is the free head of 0.
        if (!entries.empty() && entries.front().first == 1 && entries.front().second.kind == XrefEntry::Kind::Free &&
            entries.front().second.generation == 65535) {
            for (auto& item : entries) {
                --item.first;
            }
        }
        const CosObject trailer = parser.parseObject();
        if (!trailer.isDict()) {
            throw CosFormatException("trailer is not a dictionary", static_cast<std::int64_t>(parser.position()));
        }
        // A hybrid file's cross-reference stream takes precedence over the table's free entries.
        if (const auto stm = directInt(trailer.asDict(), "XRefStm"); stm && *stm >= 0) {
            try {
                readStream(static_cast<std::size_t>(*stm), map);
            } catch (const CosFormatException&) {
                // The table alone still describes the file.
            }
        }
        for (const auto& [number, entry] : entries) {
            map.add(number, entry);
        }
        return trailer.asDict();
    }

    CosDict readStream(std::size_t offset, XrefMap& map) {
        const IndirectObject object = objects_.readAt(offset, std::nullopt);
        if (!object.value.isStream()) {
            throw CosFormatException("cross-reference stream expected", static_cast<std::int64_t>(offset));
        }
        const CosStream& stream = object.value.asStream();
        const CosDict& dict = stream.dict();
        const CosObject* w = dict.get("W");
        if (w == nullptr || !w->isArray() || w->asArray().size() < 3) {
            throw CosFormatException("cross-reference stream without /W", static_cast<std::int64_t>(offset));
        }
        std::int64_t widths[3] = {0, 0, 0};
        for (std::size_t i = 0; i < 3; ++i) {
            const auto* number = w->asArray()[i].getIf<CosNumber>();
            widths[i] = number != nullptr ? number->intValue() : -1;
            if (widths[i] < 0 || widths[i] > CosXrefReader::kMaxFieldWidth) {
                throw CosFormatException("bad /W in cross-reference stream", static_cast<std::int64_t>(offset));
            }
        }
        const std::size_t rowWidth = static_cast<std::size_t>(widths[0] + widths[1] + widths[2]);
        if (rowWidth == 0) {
            throw CosFormatException("bad /W in cross-reference stream", static_cast<std::int64_t>(offset));
        }
        const Bytes rows = CosFilters::decode(stream);
        std::vector<std::pair<std::uint64_t, std::uint64_t>> ranges;
        if (const CosObject* index = dict.get("Index"); index != nullptr && index->isArray()) {
            const CosArray& items = index->asArray();
            for (std::size_t i = 0; i + 1 < items.size(); i += 2) {
                const auto* s = items[i].getIf<CosNumber>();
                const auto* c = items[i + 1].getIf<CosNumber>();
                if (s != nullptr && c != nullptr && s->intValue() >= 0 && c->intValue() >= 0) {
                    ranges.emplace_back(s->intValue(), c->intValue());
                }
            }
        } else {
            ranges.emplace_back(0, std::max<std::int64_t>(0, directInt(dict, "Size").value_or(0)));
        }
        std::size_t row = 0;
        const std::size_t rowCount = rows.size() / rowWidth;
        const auto field = [&](std::size_t at, std::int64_t width) {
            std::uint64_t value = 0;
            for (std::int64_t k = 0; k < width; ++k) {
                value = (value << 8) | rows[at + static_cast<std::size_t>(k)];
            }
            return value;
        };
        for (const auto& [start, count] : ranges) {
            for (std::uint64_t i = 0; i < count && row < rowCount; ++i, ++row) {
                const std::uint64_t number = start + i;
                if (number > XrefMap::kMaxObjectNumber) {
                    row = rowCount;
                    break;
                }
                const std::size_t at = row * rowWidth;
                const std::uint64_t type = widths[0] == 0 ? 1 : field(at, widths[0]);
                const std::uint64_t second = field(at + static_cast<std::size_t>(widths[0]), widths[1]);
                const std::uint64_t third = field(at + static_cast<std::size_t>(widths[0] + widths[1]), widths[2]);
                XrefEntry entry;
                if (type == 1) {
                    entry = {XrefEntry::Kind::InFile, second, static_cast<std::uint32_t>(std::min<std::uint64_t>(third, 65535))};
                } else if (type == 2) {
                    entry = {XrefEntry::Kind::Compressed, second, static_cast<std::uint32_t>(std::min<std::uint64_t>(third, 0xffffffffu))};
                } else {
                    entry = {XrefEntry::Kind::Free, 0, 0};
                }
                map.add(static_cast<std::uint32_t>(number), entry);
            }
        }
        // The stream's own entries are no part of the trailer.
        CosDict trailer;
        for (const auto& [key, value] : dict) {
            if (key != "Type" && key != "W" && key != "Index" && key != "Length" && key != "Filter" &&
                key != "DecodeParms" && key != "F" && key != "DP") {
                trailer.set(key, value);
            }
        }
        return trailer;
    }

    std::span<const std::uint8_t> data_;
    IndirectObjectReader objects_;
};

}  // namespace

std::optional<std::size_t> CosXrefReader::lastStartxref(std::span<const std::uint8_t> data) {
    const std::string_view text(reinterpret_cast<const char*>(data.data()), data.size());
    const auto pos = text.rfind("startxref");
    if (pos == std::string_view::npos) {
        return std::nullopt;
    }
    CosParser parser(data);
    parser.setPosition(pos + 9);
    const std::string number = parser.readKeyword();
    if (!isDigits(number) || number.size() > 15) {
        return std::nullopt;
    }
    return static_cast<std::size_t>(std::stoull(number));
}

XrefTable CosXrefReader::read(std::span<const std::uint8_t> data) { return ChainReader(data).run(); }

}  // namespace quorvel::pdf
