#include "features/documents/data/ole2_presentation_text.h"

#include <algorithm>
#include <cstdint>
#include <exception>

#include "features/documents/data/compound_file_reader.h"
#include "features/documents/data/ole2_bytes.h"
#include "features/documents/data/plain_text_units.h"

namespace quorvel::documents {

namespace {

constexpr std::uint16_t kTextCharsAtom = 0x0FA0;
constexpr std::uint16_t kTextBytesAtom = 0x0FA8;
constexpr std::uint16_t kContainerVersion = 0x000F;
// Containers whose text is no slide text: the masters' prompts, notes and handouts.
constexpr std::uint16_t kMainMaster = 0x03F8;
constexpr std::uint16_t kNotes = 0x03F0;
constexpr std::uint16_t kHandout = 0x0FC9;
// The placeholder text of slides (instance 0), masters (1) and notes (2).
constexpr std::uint16_t kSlideListWithText = 0x0FF0;
constexpr std::size_t kHeaderSize = 8;

std::uint16_t u16At(std::string_view data, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<std::uint8_t>(data[at]) |
                                      (static_cast<std::uint8_t>(data[at + 1]) << 8));
}

std::uint32_t u32At(std::string_view data, std::size_t at) {
    return static_cast<std::uint32_t>(u16At(data, at)) | (static_cast<std::uint32_t>(u16At(data, at + 2)) << 16);
}

// Appends one atom's text, its carriage returns (paragraph ends) as line breaks.
void appendAtom(std::u16string& out, std::string_view body, bool wide) {
    std::u16string text;
    if (wide) {
        for (std::size_t at = 0; at + 1 < body.size(); at += 2) {
            text.push_back(static_cast<char16_t>(u16At(body, at)));
        }
    } else {
        appendWindows1252(text, body);
    }
    for (char16_t& unit : text) {
        if (unit == u'\r' || unit == u'\v') {
            unit = u'\n';
        }
    }
    const std::u16string_view trimmed = trimUnits(text);
    if (trimmed.empty()) {
        return;
    }
    if (!out.empty()) {
        out.push_back(u'\n');
    }
    out.append(trimmed.substr(0, kPresentationTextMaxUnits - std::min(out.size(), kPresentationTextMaxUnits)));
}

void walk(std::u16string& out, std::string_view data, int depth) {
    std::size_t at = 0;
    while (at + kHeaderSize <= data.size() && out.size() < kPresentationTextMaxUnits) {
        const std::uint16_t version = u16At(data, at) & 0x000F;
        const std::uint16_t instance = u16At(data, at) >> 4;
        const std::uint16_t type = u16At(data, at + 2);
        const std::uint64_t length = u32At(data, at + 4);
        const std::size_t bodyStart = at + kHeaderSize;
        if (length > data.size() - bodyStart) {
            return;
        }
        const std::string_view body = data.substr(bodyStart, static_cast<std::size_t>(length));
        const bool otherThanSlides = type == kMainMaster || type == kNotes || type == kHandout ||
                                     (type == kSlideListWithText && instance != 0);
        if (version == kContainerVersion) {
            if (depth < kPresentationMaxDepth && !otherThanSlides) {
                walk(out, body, depth + 1);
            }
        } else if (type == kTextCharsAtom || type == kTextBytesAtom) {
            appendAtom(out, body, type == kTextCharsAtom);
        }
        at = bodyStart + static_cast<std::size_t>(length);
    }
}

}  // namespace

std::optional<std::u16string> extractOle2PptText(std::string_view bytes) {
    try {
        const auto file = CompoundFileReader::open(bytes);
        if (!file) {
            return std::nullopt;
        }
        const auto stream = file->readStream(u"PowerPoint Document");
        if (!stream) {
            return std::nullopt;
        }
        std::u16string out;
        walk(out, *stream, 0);
        if (out.empty()) {
            return std::nullopt;
        }
        return out;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

}  // namespace quorvel::documents
