#include "cos/cos_repair.h"

#include <string>
#include <vector>

#include "cos/cos_document_object_reader.h"
#include "cos/cos_parser.h"
#include "cos/pdf_errors.h"

namespace quorvel::pdf {

namespace {

bool isDigit(std::uint8_t c) { return c >= '0' && c <= '9'; }

bool isSpace(std::uint8_t c) { return CosParser::byteClass(c) == CosParser::kWhitespace; }

// Start of "N G" before an "obj" keyword at pos, or none.
std::optional<std::size_t> headerStartBefore(std::span<const std::uint8_t> data, std::size_t pos) {
    std::size_t i = pos;
    const auto skipBack = [&](auto predicate) {
        std::size_t count = 0;
        while (i > 0 && predicate(data[i - 1]) && count < 32) {
            --i;
            ++count;
        }
        return count;
    };
    if (skipBack(isSpace) == 0 || skipBack(isDigit) == 0 || skipBack(isSpace) == 0 || skipBack(isDigit) == 0) {
        return std::nullopt;
    }
    if (i > 0 && CosParser::byteClass(data[i - 1]) == CosParser::kRegular) {
        return std::nullopt;
    }
    return i;
}

void mergeTrailer(CosDict& into, const CosDict& from) {
    const bool hasRoot = from.contains("Root");
    for (const auto& [key, value] : from) {
        if (key == "Root" || key == "Info" || key == "ID" || key == "Encrypt" || key == "Size") {
            if (hasRoot || !into.contains(key)) {
                into.set(key, value);
            }
        }
    }
}

}  // namespace

XrefTable CosRepair::rebuild(std::span<const std::uint8_t> data) {
    XrefTable table;
    const IndirectObjectReader reader(data);
    std::vector<std::uint32_t> objectStreams;
    std::vector<std::uint32_t> catalogs;
    std::uint32_t highest = 0;

    std::size_t pos = 0;
    while (auto hit = findBytes(data, "obj", pos)) {
        pos = *hit + 3;
        const bool endsToken = *hit + 3 >= data.size() || CosParser::byteClass(data[*hit + 3]) != CosParser::kRegular;
        if (!endsToken) {
            continue;
        }
        const auto start = headerStartBefore(data, *hit);
        if (!start) {
            continue;
        }
        const auto ref = reader.headerAt(*start);
        if (!ref || ref->number == 0 || ref->number > XrefMap::kMaxObjectNumber) {
            continue;
        }
        table.map.put(ref->number, {XrefEntry::Kind::InFile, *start, ref->generation});
        highest = std::max(highest, ref->number);
        // Look at the object's dictionary for catalogs, object streams and stream ends.
        try {
            const IndirectObject object = reader.readAt(*start, ref->number);
            const CosDict* dict = object.value.isStream() ? &object.value.asStream().dict()
                                                          : object.value.getIf<CosDict>();
            if (dict != nullptr) {
                const auto type = dict->name("Type");
                if (type == "Catalog") {
                    catalogs.push_back(ref->number);
                } else if (type == "ObjStm") {
                    objectStreams.push_back(ref->number);
                } else if (type == "XRef") {
                    mergeTrailer(table.trailer, *dict);
                }
            }
            if (object.value.isStream()) {
                // Skip the stream's data so its bytes are not mistaken for headers.
                if (const auto end = findBytes(data, "endstream", pos)) {
                    pos = *end + 9;
                }
            }
        } catch (const CosFormatException&) {
            // Unreadable bodies keep their entry; loading them gives none later.
        }
    }

    pos = 0;
    while (auto hit = findBytes(data, "trailer", pos)) {
        pos = *hit + 7;
        try {
            CosParser parser(data);
            parser.setPosition(pos);
            const CosObject trailer = parser.parseObject();
            if (trailer.isDict()) {
                mergeTrailer(table.trailer, trailer.asDict());
            }
        } catch (const CosFormatException&) {
        }
    }

    table.objectStreams = std::move(objectStreams);
    if (!table.trailer.contains("Root") && !catalogs.empty()) {
        table.trailer.set("Root", CosObject::ref(catalogs.front(), table.map.find(catalogs.front())->generation));
    }
    if (!table.trailer.contains("Size") || !table.trailer.get("Size")->isNumber() ||
        table.trailer.get("Size")->asNumber().intValue() <= static_cast<std::int64_t>(highest)) {
        table.trailer.set("Size", CosObject::integer(static_cast<std::int64_t>(highest) + 1));
    }
    return table;
}

}  // namespace quorvel::pdf
