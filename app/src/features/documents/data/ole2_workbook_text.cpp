#include "features/documents/data/ole2_workbook_text.h"

#include <variant>
#include <vector>

#include "features/documents/data/compound_file_reader.h"
#include "features/documents/data/ole2_bytes.h"
#include "features/documents/data/plain_text_units.h"

namespace quorvel::documents {

namespace {

constexpr std::size_t kMinWorkbookStreamSize = 20;
constexpr std::uint32_t kRecordSst = 0x00FC;
constexpr std::uint32_t kRecordContinue = 0x003C;
constexpr std::uint32_t kRecordLabel = 0x0204;
constexpr std::uint32_t kRecordLabelSst = 0x00FD;
constexpr std::uint8_t kStringWide = 0x01;
constexpr std::uint8_t kStringExtended = 0x04;
constexpr std::uint8_t kStringRich = 0x08;

// A shared string by its table (a workbook may hold several) and its index in that table.
struct SharedRef {
    std::size_t table = 0;
    std::size_t index = 0;
};
// A cell's text: its own (LABEL) or a shared string (LABELSST), kept as a reference so that many
// cells naming one long string cost nothing until they are joined.
using CellText = std::variant<std::u16string, SharedRef>;

struct Record {
    std::uint32_t id = 0;
    std::size_t position = 0;
    std::size_t end = 0;
};

std::optional<Record> recordAt(std::string_view stream, std::size_t position) {
    if (position + 4 > stream.size()) {
        return std::nullopt;
    }
    Record record{ole2U16(stream, position), position, position + 4 + ole2U16(stream, position + 2)};
    if (record.end > stream.size()) {
        return std::nullopt;
    }
    return record;
}

// The SST body followed by the bodies of the CONTINUE records right after it.
std::string sstData(std::string_view stream, const Record& sst) {
    std::string data(stream.substr(sst.position + 12, sst.end - (sst.position + 12)));
    std::size_t at = sst.end;
    while (const auto next = recordAt(stream, at)) {
        if (next->id != kRecordContinue) {
            break;
        }
        data.append(stream.substr(next->position + 4, next->end - (next->position + 4)));
        at = next->end;
    }
    return data;
}

std::vector<std::u16string> readSharedStrings(std::string_view stream, const Record& sst) {
    const std::uint32_t unique = ole2U32(stream, sst.position + 8);
    const std::string data = sstData(stream, sst);
    std::vector<std::u16string> strings;
    std::uint64_t offset = 0;
    while (strings.size() < unique && offset < data.size()) {
        auto string = readBiff8String(data, static_cast<std::size_t>(offset));
        if (!string.has_value()) {
            break;
        }
        strings.push_back(std::move(string->text));
        offset = string->next;
    }
    return strings;
}

// Appends `piece` after a "\n" (unless first), keeping the whole under the cap.
void appendLine(std::u16string& out, std::u16string_view piece, bool& first) {
    if (out.size() >= kWorkbookTextMaxUnits) {
        return;
    }
    if (!first) {
        out.push_back(u'\n');
    }
    first = false;
    out.append(piece.substr(0, kWorkbookTextMaxUnits - std::min(out.size(), kWorkbookTextMaxUnits)));
}

}  // namespace

std::optional<Biff8String> readBiff8String(std::string_view data, std::size_t offset) {
    if (offset > data.size() || data.size() - offset < 3) {
        return std::nullopt;
    }
    const std::size_t cch = ole2U16(data, offset);
    const auto flags = static_cast<std::uint8_t>(data[offset + 2]);
    std::size_t p = offset + 3;
    std::uint64_t runs = 0;
    std::uint64_t extended = 0;
    if ((flags & kStringRich) != 0) {
        if (data.size() < offset + 5) {
            return std::nullopt;
        }
        runs = ole2U16(data, offset + 3);
        p = offset + 5;
    }
    if ((flags & kStringExtended) != 0) {
        if (data.size() < p + 4) {
            return std::nullopt;
        }
        extended = ole2U32(data, p);
        p += 4;
    }
    Biff8String result;
    std::size_t end = 0;
    if ((flags & kStringWide) != 0) {
        const std::size_t units = std::min(cch, (data.size() - p) / 2);
        end = units == cch ? p + 2 * cch : data.size();
        result.text.reserve(units);
        for (std::size_t k = 0; k < units; ++k) {
            result.text.push_back(static_cast<char16_t>(ole2U16(data, p + 2 * k)));
        }
    } else {
        const std::size_t units = std::min(cch, data.size() - p);
        end = units == cch ? p + cch : data.size();
        appendWindows1252(result.text, data.substr(p, units));
    }
    result.next = end + 4 * runs + extended;
    return result;
}

std::optional<std::u16string> extractOle2XlsText(std::string_view bytes) {
    const auto file = CompoundFileReader::open(bytes);
    if (!file.has_value()) {
        return std::nullopt;
    }
    auto stream = file->readStream(u"Workbook");
    if (!stream.has_value()) {
        stream = file->readStream(u"Book");
    }
    if (!stream.has_value() || stream->size() < kMinWorkbookStreamSize) {
        return std::nullopt;
    }
    const std::string_view records(*stream);
    // Every table read, in order; the last one is the shared-string list in force.
    std::vector<std::vector<std::u16string>> tables;
    std::vector<CellText> cells;
    std::size_t position = 0;
    while (const auto record = recordAt(records, position)) {
        const std::size_t size = record->end - record->position - 4;
        if (record->id == kRecordSst && size >= 8) {
            tables.push_back(readSharedStrings(records, *record));
        } else if (record->id == kRecordLabel && size >= 8) {
            auto label = readBiff8String(records.substr(record->position + 10, record->end - (record->position + 10)), 0);
            if (label.has_value() && hasNonWhiteSpace(label->text)) {
                cells.emplace_back(std::move(label->text));
            }
        } else if (record->id == kRecordLabelSst && size >= 10) {
            const std::size_t index = ole2U32(records, record->position + 10);
            if (!tables.empty() && index < tables.back().size()) {
                cells.emplace_back(SharedRef{tables.size() - 1, index});
            }
        }
        position = record->end;
    }
    if (!tables.empty() && !tables.back().empty()) {
        std::u16string joined;
        bool first = true;
        for (const auto& string : tables.back()) {
            if (hasNonWhiteSpace(string)) {
                appendLine(joined, string, first);
            }
        }
        const std::u16string_view trimmed = trimUnits(joined);
        if (!trimmed.empty()) {
            return std::u16string(trimmed);
        }
    }
    if (!cells.empty()) {
        std::u16string joined;
        bool first = true;
        for (const auto& cell : cells) {
            if (const auto* own = std::get_if<std::u16string>(&cell)) {
                appendLine(joined, *own, first);
            } else {
                const auto& ref = std::get<SharedRef>(cell);
                appendLine(joined, tables[ref.table][ref.index], first);
            }
        }
        const std::u16string_view trimmed = trimUnits(joined);
        if (!trimmed.empty()) {
            return std::u16string(trimmed);
        }
    }
    return std::nullopt;
}

}  // namespace quorvel::documents
