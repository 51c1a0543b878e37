#include "features/archive/data/services/tar_reader.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <utility>

#include "features/archive/data/services/archive_errors.h"
#include "zip/zip_names.h"

namespace quorvel::archive {
namespace {

constexpr std::size_t kBlock = 512;
// Times further than this from 1970 cannot be represented as an entry time.
constexpr std::int64_t kMaxTimeSeconds = 100000000LL * 86400LL;

ArchiveFailure corrupt() { return ArchiveFailure(ArchiveProblem::corrupt); }

std::span<const std::uint8_t> field(const std::array<std::uint8_t, 512>& block, std::size_t offset,
                                    std::size_t length) {
    return std::span<const std::uint8_t>(block.data() + offset, length);
}

// Bytes up to the first NUL, as UTF-8 with malformed sequences replaced.
std::string textField(std::span<const std::uint8_t> bytes) {
    const auto end = std::find(bytes.begin(), bytes.end(), std::uint8_t{0});
    return zip::decodeUtf8Lenient(bytes.first(static_cast<std::size_t>(end - bytes.begin())));
}

// An octal text field or a base-256 binary one (first byte with bit 7 set). Values beyond
// 64 bits are a damaged archive.
std::int64_t numberField(std::span<const std::uint8_t> bytes) {
    if ((bytes[0] & 0x80) != 0) {
        std::uint64_t value = bytes[0] & 0x7F;
        for (std::size_t i = 1; i < bytes.size(); ++i) {
            if (value > (static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()) >> 8)) {
                throw corrupt();
            }
            value = value * 256 + bytes[i];
        }
        return static_cast<std::int64_t>(value);
    }
    std::int64_t value = 0;
    bool digits = false;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const std::uint8_t c = bytes[i];
        if (c == ' ' && !digits) {
            continue;
        }
        if (c == 0 || (c == ' ' && digits)) {
            break;
        }
        if (c < '0' || c > '7') {
            throw corrupt();
        }
        value = value * 8 + (c - '0');  // 12 octal digits stay far below 2^63
        digits = true;
    }
    return value;
}

// A whole decimal integer with an optional sign, or none.
std::optional<std::int64_t> parseInteger(std::string_view text, bool& overflow) {
    overflow = false;
    if (text.empty()) {
        return std::nullopt;
    }
    std::string_view digits = text;
    if (digits.front() == '+' || digits.front() == '-') {
        digits.remove_prefix(1);
    }
    if (digits.empty() || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    std::int64_t value = 0;
    const char* first = text.front() == '+' ? text.data() + 1 : text.data();
    const auto [ptr, ec] = std::from_chars(first, text.data() + text.size(), value);
    if (ec == std::errc::result_out_of_range) {
        overflow = true;
        return std::nullopt;
    }
    if (ec != std::errc() || ptr != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

std::map<std::string, std::string> parseTarPax(std::span<const std::uint8_t> bytes) {
    std::map<std::string, std::string> records;
    std::size_t position = 0;
    while (position < bytes.size()) {
        const auto blank = std::find(bytes.begin() + static_cast<std::ptrdiff_t>(position), bytes.end(),
                                     std::uint8_t{' '});
        if (blank == bytes.end()) {
            break;
        }
        const std::size_t blankAt = static_cast<std::size_t>(blank - bytes.begin());
        std::string lengthText;
        for (std::size_t i = position; i < blankAt; ++i) {
            if (bytes[i] >= 0x80) {
                throw ArchiveDataError("pax record length is not ASCII");
            }
            lengthText.push_back(static_cast<char>(bytes[i]));
        }
        bool overflow = false;
        const auto length = parseInteger(lengthText, overflow);
        if (!length || *length < 1 || lengthText.front() == '+' || lengthText.front() == '-' ||
            static_cast<std::uint64_t>(*length) > bytes.size() - position) {
            break;
        }
        const std::size_t end = position + static_cast<std::size_t>(*length);
        if (end <= blankAt + 1) {
            break;  // too short to hold the blank, a text and its line feed
        }
        const std::string text = zip::decodeUtf8Lenient(bytes.subspan(blankAt + 1, end - 1 - (blankAt + 1)));
        position = end;
        const std::size_t equals = text.find('=');
        if (equals == std::string::npos || equals == 0) {
            continue;
        }
        records[text.substr(0, equals)] = text.substr(equals + 1);
    }
    return records;
}

TarReader::TarReader(TarReaderSetup setup) : setup_(std::move(setup)) {}

TarReader::~TarReader() {
    try {
        close();
    } catch (...) {
        // Closing after a failure: the first error already went to the caller.
    }
}

void TarReader::close() {
    if (output_) {
        auto output = std::move(output_);
        output->close();
    }
}

void TarReader::feed(std::span<const std::uint8_t> chunk, const ArchiveCancelToken* token) {
    std::size_t position = 0;
    while (position < chunk.size() && !ended_) {
        if (token != nullptr) {
            token->check();
        }
        const std::size_t left = chunk.size() - position;
        if (remaining_ >= 1) {
            const std::size_t n = static_cast<std::size_t>(std::min<std::int64_t>(remaining_, static_cast<std::int64_t>(left)));
            data(chunk.subspan(position, n));
            remaining_ -= static_cast<std::int64_t>(n);
            if (remaining_ == 0) {
                endData();
            }
            position += n;
        } else if (padding_ >= 1) {
            const std::size_t n = static_cast<std::size_t>(std::min<std::int64_t>(padding_, static_cast<std::int64_t>(left)));
            padding_ -= static_cast<std::int64_t>(n);
            position += n;
        } else {
            const std::size_t n = std::min(kBlock - headerFill_, left);
            std::copy_n(chunk.begin() + static_cast<std::ptrdiff_t>(position), n,
                        header_.begin() + static_cast<std::ptrdiff_t>(headerFill_));
            headerFill_ += n;
            position += n;
            if (headerFill_ == kBlock) {
                headerFill_ = 0;
                onHeader();
            }
        }
    }
}

void TarReader::begin(std::int64_t size) {
    remaining_ = size;
    padding_ = (-size) & 511;
    if (size == 0) {
        collected_.clear();
    }
}

void TarReader::checkCounts() const {
    if (setup_.checkLimits) {
        setup_.checkLimits(setup_.archiveSize, entryCount_, bytesWritten_);
    }
}

void TarReader::onHeader() {
    if (std::all_of(header_.begin(), header_.end(), [](std::uint8_t b) { return b == 0; })) {
        ended_ = true;
        return;
    }
    std::int64_t sum = 0;
    for (std::size_t i = 0; i < kBlock; ++i) {
        sum += (i >= 148 && i < 156) ? 0x20 : header_[i];
    }
    if (sum != numberField(field(header_, 148, 8))) {
        throw corrupt();
    }
    const char type = static_cast<char>(header_[156]);
    std::int64_t size = numberField(field(header_, 124, 12));
    std::string name = textField(field(header_, 0, 100));
    const std::string prefix = textField(field(header_, 345, 155));
    if (textField(field(header_, 257, 6)).rfind("ustar", 0) == 0 && !prefix.empty()) {
        name = prefix + "/" + name;
    }

    if (type == 'x' || type == 'g' || type == 'L' || type == 'K') {
        if (size > kTarMaxExtendedHeaderBytes) {
            throw corrupt();
        }
        kind_ = type == 'x' ? DataKind::pax : type == 'L' ? DataKind::longName : DataKind::skip;
        collected_.clear();
        begin(size);
        if (size == 0) {
            kind_ = DataKind::none;  // an empty extended header changes nothing
        }
        return;
    }

    const std::map<std::string, std::string> pax = std::exchange(pendingPax_, {});
    if (pendingLongName_) {
        name = *std::exchange(pendingLongName_, std::nullopt);
    } else if (const auto path = pax.find("path"); path != pax.end()) {
        name = path->second;
    }
    if (const auto paxSize = pax.find("size"); paxSize != pax.end()) {
        bool overflow = false;
        const auto value = parseInteger(paxSize->second, overflow);
        if (overflow || (value && *value < 0)) {
            throw corrupt();
        }
        if (value) {
            size = *value;
        }
    }
    std::string timeText;
    if (const auto mtime = pax.find("mtime"); mtime != pax.end()) {
        timeText = mtime->second.substr(0, mtime->second.find('.'));
    } else {
        timeText = std::to_string(numberField(field(header_, 136, 12)));
    }
    std::optional<ArchiveTime> modified;
    bool overflow = false;
    if (const auto seconds = parseInteger(timeText, overflow)) {
        if (*seconds > kMaxTimeSeconds || *seconds < -kMaxTimeSeconds) {
            throw corrupt();
        }
        modified = ArchiveTime(std::chrono::duration_cast<ArchiveTime::duration>(std::chrono::seconds(*seconds)));
    } else if (overflow) {
        throw corrupt();
    }

    const bool isFile = type == 0 || type == '0' || type == '7';
    const bool isFolder = type == '5';
    if (setup_.onList) {
        if (++entryCount_ > setup_.limits.maxEntries) {
            throw ArchiveFailure(ArchiveProblem::tooManyEntries);
        }
        ArchiveEntryInfo info;
        info.path = name;
        info.size = isFile ? size : 0;
        info.modified = modified;
        info.isDirectory = isFolder;
        info.isLink = !isFile && !isFolder;
        info.unsafe = !isArchiveNameSafe(name);
        setup_.onList(std::move(info));
        kind_ = DataKind::skip;
        begin(size);
        return;
    }
    if (setup_.include && !setup_.include(name)) {
        kind_ = DataKind::skip;
        begin(size);
        return;
    }
    ++entryCount_;
    currentName_ = name;
    checkCounts();
    if (isFile) {
        const std::string target = setup_.target(setup_.root, name);
        makeArchiveDirectories(setup_.root, archiveParentOf(target));
        output_ = std::make_unique<ArchiveWriteFile>(target);
        outputTime_ = modified;
        kind_ = DataKind::file;
        begin(size);
        if (size == 0) {
            endData();
        }
        return;
    }
    if (isFolder) {
        makeArchiveDirectories(setup_.root, setup_.target(setup_.root, name));
    } else if (setup_.skipped != nullptr) {
        setup_.skipped->push_back(name);
    }
    kind_ = DataKind::skip;
    begin(size);
}

void TarReader::data(std::span<const std::uint8_t> slice) {
    switch (kind_) {
        case DataKind::file:
            bytesWritten_ += static_cast<std::int64_t>(slice.size());
            checkCounts();
            output_->write(slice);
            break;
        case DataKind::pax:
        case DataKind::longName:
            collected_.insert(collected_.end(), slice.begin(), slice.end());
            break;
        case DataKind::skip:
        case DataKind::none:
            break;
    }
}

void TarReader::endData() {
    switch (kind_) {
        case DataKind::file: {
            const std::string path = output_->path();
            close();
            touchArchiveFile(path, outputTime_);
            break;
        }
        case DataKind::pax:
            pendingPax_ = parseTarPax(collected_);
            collected_.clear();
            break;
        case DataKind::longName: {
            std::size_t length = collected_.size();
            while (length > 0 && collected_[length - 1] == 0) {
                --length;
            }
            pendingLongName_ = zip::decodeUtf8Lenient(std::span<const std::uint8_t>(collected_.data(), length));
            collected_.clear();
            break;
        }
        case DataKind::skip:
        case DataKind::none:
            break;
    }
    kind_ = DataKind::none;
}

}  // namespace quorvel::archive
