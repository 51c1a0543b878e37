#include "core/file_marks/internet_mark.h"

#include <system_error>

#include "core/file_marks/program_file_name.h"
#include "text/utf8.h"
#include "text/white_space.h"

namespace quorvel::file_marks {

namespace {

// The white space code point at `at` (ECMAScript white space, as a pattern's \s), with its
// length in bytes; 0 when there is none. The text is valid UTF-8.
std::size_t whiteSpaceLength(std::string_view text, std::size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    std::size_t length = 1;
    char32_t code = lead;
    if (lead >= 0xF0) {
        length = 4;
        code = lead & 0x07U;
    } else if (lead >= 0xE0) {
        length = 3;
        code = lead & 0x0FU;
    } else if (lead >= 0xC0) {
        length = 2;
        code = lead & 0x1FU;
    }
    if (at + length > text.size()) {
        return 0;
    }
    for (std::size_t i = 1; i < length; ++i) {
        code = (code << 6) | (static_cast<unsigned char>(text[at + i]) & 0x3FU);
    }
    return text::isEcmaWhiteSpace(code) ? length : 0;
}

std::size_t skipWhiteSpace(std::string_view text, std::size_t at) {
    while (at < text.size()) {
        const std::size_t length = whiteSpaceLength(text, at);
        if (length == 0) {
            break;
        }
        at += length;
    }
    return at;
}

bool matchesAt(std::string_view text, std::size_t at, std::string_view lowerWord) {
    if (at + lowerWord.size() > text.size()) {
        return false;
    }
    for (std::size_t i = 0; i < lowerWord.size(); ++i) {
        char c = text[at + i];
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
        if (c != lowerWord[i]) {
            return false;
        }
    }
    return true;
}

bool endsWithZoneStream(const std::filesystem::path& path) { return path.string().ends_with(kZoneStreamSuffix); }

}  // namespace

bool hasZoneLine(std::string_view text) {
    if (!text::isValidUtf8(text)) {
        return false;
    }
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (!matchesAt(text, at, "zoneid")) {
            continue;
        }
        std::size_t next = skipWhiteSpace(text, at + 6);
        if (next >= text.size() || text[next] != '=') {
            continue;
        }
        next = skipWhiteSpace(text, next + 1);
        if (next < text.size() && text[next] >= '0' && text[next] <= '9') {
            return true;
        }
    }
    return false;
}

InternetMarks::InternetMarks(ExtendedAttributes& attributes) : attributes_(attributes) {}

InternetMarks& InternetMarks::host() {
    static LinuxExtendedAttributes attributes;
    static InternetMarks marks(attributes);
    return marks;
}

MarkResult InternetMarks::markFromInternet(const std::filesystem::path& file, std::string_view zoneIdentifier) const {
    switch (attributes_.write(file, kZoneAttribute, zoneIdentifier)) {
        case AttributeWrite::written: return MarkResult::marked;
        case AttributeWrite::unsupported: return MarkResult::unsupported;
        case AttributeWrite::failed: return MarkResult::failed;
    }
    return MarkResult::failed;
}

std::optional<std::string> InternetMarks::readZoneIdentifier(const std::filesystem::path& file) const {
    std::optional<std::string> text = attributes_.read(file, kZoneAttribute);
    if (!text || !hasZoneLine(*text)) {
        return std::nullopt;
    }
    return text;
}

ExtractedMarking InternetMarks::markExtractedFromArchive(const std::filesystem::path& archive, bool markEveryFile,
                                                         const std::filesystem::path& destination) const {
    const std::optional<std::string> archiveMark = readZoneIdentifier(archive);
    ExtractedMarking report;
    // False when marking has to stop.
    const auto mark = [&](const std::filesystem::path& file) {
        std::string_view text;
        if (archiveMark) {
            text = *archiveMark;
        } else if (markEveryFile || isProgramFileName(file.string())) {
            text = kDefaultZoneIdentifier;
        } else {
            return true;
        }
        switch (markFromInternet(file, text)) {
            case MarkResult::marked: ++report.filesMarked; return true;
            case MarkResult::unsupported: report.unsupported = true; return false;
            case MarkResult::failed: report.failed = true; return false;
        }
        return false;
    };

    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::symlink_status(destination, error);
    if (error) {
        return report;
    }
    if (std::filesystem::is_regular_file(status)) {
        mark(destination);
        return report;
    }
    if (!std::filesystem::is_directory(status)) {
        return report;
    }
    std::filesystem::recursive_directory_iterator walk(destination, error);
    for (; !error && walk != std::filesystem::recursive_directory_iterator(); walk.increment(error)) {
        const std::filesystem::directory_entry& entry = *walk;
        std::error_code statusError;
        if (!entry.is_regular_file(statusError) || entry.is_symlink(statusError) ||
            endsWithZoneStream(entry.path())) {
            if (statusError) {
                report.failed = true;
                return report;
            }
            continue;
        }
        if (!mark(entry.path())) {
            return report;
        }
    }
    if (error) {
        report.failed = true;
    }
    return report;
}

}  // namespace quorvel::file_marks
