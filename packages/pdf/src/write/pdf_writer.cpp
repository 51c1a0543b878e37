#include "write/pdf_writer.h"

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "cos/cos_parser.h"
#include "cos/cos_serializer.h"
#include "cos/cos_xref.h"
#include "cos/pdf_errors.h"
#include "security/digest.h"
#include "zip/zlib_gzip.h"

namespace quorvel::pdf {

namespace {

// The comment after the header line: four bytes above 127 mark the file as binary.
constexpr std::string_view kBinaryComment = "%\xE2\xE3\xCF\xD3\n";
// The identifier of a new file hashes at most this many leading bytes.
constexpr std::size_t kIdentifierPrefixBytes = 4096;

void append(Bytes& out, std::string_view text) { out.insert(out.end(), text.begin(), text.end()); }

void appendObject(Bytes& out, CosRef ref, const CosObject& object) {
    append(out, std::to_string(ref.number));
    append(out, " ");
    append(out, std::to_string(ref.generation));
    append(out, " obj\n");
    CosSerializer::write(object, out);
    append(out, "\nendobj\n");
}

// "%010llu ggggg n \n": one 20-byte row of a classic table.
void appendClassicRow(Bytes& out, std::uint64_t offset, std::uint32_t generation, char kind) {
    char row[32];
    std::snprintf(row, sizeof row, "%010llu %05u %c \n", static_cast<unsigned long long>(offset),
                  static_cast<unsigned>(std::min<std::uint32_t>(generation, 65535)), kind);
    append(out, std::string_view(row, 20));
}

void appendTrailerTail(Bytes& out, std::uint64_t startxref) {
    append(out, "startxref\n");
    append(out, std::to_string(startxref));
    append(out, "\n%%EOF\n");
}

int bytesFor(std::uint64_t value) {
    int width = 1;
    while (value > 0xFF) {
        value >>= 8;
        ++width;
    }
    return width;
}

void appendBigEndian(Bytes& out, std::uint64_t value, int width) {
    for (int i = width - 1; i >= 0; --i) {
        out.push_back(static_cast<std::uint8_t>((value >> (8 * i)) & 0xFF));
    }
}

struct XrefRow {
    std::uint32_t number = 0;
    std::uint8_t type = 1;  // 0 free, 1 in file, 2 compressed
    std::uint64_t second = 0;
    std::uint32_t third = 0;
};

// Runs of consecutive numbers among sorted rows: (first number, count).
std::vector<std::pair<std::uint32_t, std::uint32_t>> runsOf(const std::vector<XrefRow>& rows) {
    std::vector<std::pair<std::uint32_t, std::uint32_t>> runs;
    for (const XrefRow& row : rows) {
        if (!runs.empty() && runs.back().first + runs.back().second == row.number) {
            ++runs.back().second;
        } else {
            runs.emplace_back(row.number, 1);
        }
    }
    return runs;
}

// A Flate-compressed cross-reference stream over the sorted rows (its own row included).
CosStream xrefStreamOf(const std::vector<XrefRow>& rows, const CosDict& trailerEntries) {
    std::uint64_t maxSecond = 0;
    std::uint32_t maxThird = 0;
    for (const XrefRow& row : rows) {
        maxSecond = std::max(maxSecond, row.second);
        maxThird = std::max(maxThird, row.third);
    }
    const int w2 = bytesFor(maxSecond);
    const int w3 = bytesFor(maxThird);
    Bytes data;
    data.reserve(rows.size() * static_cast<std::size_t>(1 + w2 + w3));
    for (const XrefRow& row : rows) {
        data.push_back(row.type);
        appendBigEndian(data, row.second, w2);
        appendBigEndian(data, row.third, w3);
    }
    CosDict dict;
    dict.set("Type", CosObject::name("XRef"));
    for (const auto& [key, value] : trailerEntries) {
        dict.set(key, value);
    }
    dict.set("W", CosArray{CosObject::integer(1), CosObject::integer(w2), CosObject::integer(w3)});
    CosArray index;
    for (const auto& [first, count] : runsOf(rows)) {
        index.push(CosObject::integer(first));
        index.push(CosObject::integer(count));
    }
    dict.set("Index", std::move(index));
    dict.set("Filter", CosObject::name("FlateDecode"));
    return CosStream(std::move(dict), zip::zlibEncode(data));
}

// The trailer entries of a file: Size first, then the given ones that belong to a trailer.
CosDict trailerEntries(const CosDict& trailer, std::uint32_t size) {
    CosDict out;
    out.set("Size", CosObject::integer(size));
    for (const auto& [key, value] : trailer) {
        if (key != "Size" && key != "Prev" && key != "XRefStm" && key != "Type" && key != "W" && key != "Index" &&
            key != "Length" && key != "Filter" && key != "DecodeParms") {
            out.set(key, value);
        }
    }
    return out;
}

// Encrypts the strings and stream data of one object for an encrypted file's update.
class ObjectEncrypter {
public:
    explicit ObjectEncrypter(const StandardSecurityHandler& handler) : handler_(handler) {}

    CosObject encrypt(const CosObject& value, CosRef ref) const {
        if (const auto* string = value.getIf<CosString>()) {
            return CosString{handler_.encryptString(ref.number, ref.generation, string->bytes), string->hex};
        }
        if (const auto* array = value.getIf<CosArray>()) {
            CosArray out;
            out.reserve(array->size());
            for (const CosObject& item : *array) {
                out.push(encrypt(item, ref));
            }
            return out;
        }
        if (const auto* dict = value.getIf<CosDict>()) {
            return encryptDict(*dict, ref);
        }
        if (const auto* stream = value.getIf<CosStream>()) {
            CosDict dict = encryptDict(stream->dict(), ref);
            const auto type = dict.name("Type");
            if (type == "XRef" || (type == "Metadata" && !handler_.encryptMetadata())) {
                return CosStream(std::move(dict), stream->sharedData());
            }
            return CosStream(std::move(dict), handler_.encryptStream(ref.number, ref.generation, stream->data()));
        }
        return value;
    }

private:
    CosDict encryptDict(const CosDict& dict, CosRef ref) const {
        CosDict out;
        for (const auto& [key, item] : dict) {
            out.set(key, encrypt(item, ref));
        }
        return out;
    }

    const StandardSecurityHandler& handler_;
};

std::string timeText(const PdfClock& clock) {
    const auto now = clock ? clock() : std::chrono::system_clock::now();
    const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(now.time_since_epoch()).count();
    return std::to_string(micros);
}

}  // namespace

std::string headerFor(const PdfWriteOptions& options) {
    return options.objectStreams || options.xrefStream ? "%PDF-1.7" : "%PDF-1.4";
}

Bytes writePdfFile(std::string_view header, std::span<const PdfFileObject> objects, const CosDict& trailer,
                   const PdfWriteOptions& options) {
    Bytes out;
    append(out, header);
    append(out, "\n");
    append(out, kBinaryComment);

    std::uint32_t maxNumber = 0;
    for (const PdfFileObject& object : objects) {
        maxNumber = std::max(maxNumber, object.ref.number);
    }

    const bool useStream = options.xrefStream || options.objectStreams;
    if (!useStream) {
        // Only the numbers in use are listed, in runs: numbers kept from a sparse source must not
        // turn into megabytes of free rows.
        std::vector<XrefRow> rows;
        rows.reserve(objects.size() + 1);
        rows.push_back({0, 0, 0, 65535});
        for (const PdfFileObject& object : objects) {
            rows.push_back({object.ref.number, 1, out.size(), object.ref.generation});
            appendObject(out, object.ref, object.object);
        }
        std::stable_sort(rows.begin(), rows.end(),
                         [](const XrefRow& a, const XrefRow& b) { return a.number < b.number; });
        const std::uint64_t xrefAt = out.size();
        const std::uint32_t size = maxNumber + 1;
        append(out, "xref\n");
        std::size_t index = 0;
        for (const auto& [firstNumber, count] : runsOf(rows)) {
            append(out, std::to_string(firstNumber) + " " + std::to_string(count) + "\n");
            for (std::uint32_t i = 0; i < count; ++i, ++index) {
                const XrefRow& row = rows[index];
                appendClassicRow(out, row.second, row.third, row.type == 0 ? 'f' : 'n');
            }
        }
        append(out, "trailer\n");
        CosSerializer::write(trailerEntries(trailer, size), out);
        append(out, "\n");
        appendTrailerTail(out, xrefAt);
        return out;
    }

    // The encryption dictionary is never compressed: readers need it to read object streams.
    std::optional<std::uint32_t> encryptNumber;
    if (const CosObject* encrypt = trailer.get("Encrypt"); encrypt != nullptr && encrypt->isRef()) {
        encryptNumber = encrypt->asRef().number;
    }
    std::vector<XrefRow> rows;
    rows.reserve(objects.size() + 2);
    rows.push_back({0, 0, 0, 65535});
    std::vector<const PdfFileObject*> packed;
    for (const PdfFileObject& object : objects) {
        const bool compressible = options.objectStreams && object.ref.generation == 0 && !object.object.isStream() &&
                                  object.ref.number != encryptNumber;
        if (compressible) {
            packed.push_back(&object);
            continue;
        }
        rows.push_back({object.ref.number, 1, out.size(), object.ref.generation});
        appendObject(out, object.ref, object.object);
    }

    std::uint32_t nextNumber = maxNumber + 1;
    const std::size_t perStream = PdfWriteOptions::kObjectsPerStream;
    for (std::size_t start = 0; start < packed.size(); start += perStream) {
        const std::size_t end = std::min(packed.size(), start + perStream);
        const std::uint32_t streamNumber = nextNumber++;
        std::string offsetsText;
        Bytes bodies;
        for (std::size_t i = start; i < end; ++i) {
            offsetsText += std::to_string(packed[i]->ref.number);
            offsetsText += ' ';
            offsetsText += std::to_string(bodies.size());
            offsetsText += ' ';
            CosSerializer::write(packed[i]->object, bodies);
            bodies.push_back('\n');
            rows.push_back({packed[i]->ref.number, 2, streamNumber, static_cast<std::uint32_t>(i - start)});
        }
        Bytes data(offsetsText.begin(), offsetsText.end());
        data.insert(data.end(), bodies.begin(), bodies.end());
        CosDict dict;
        dict.set("Type", CosObject::name("ObjStm"));
        dict.set("N", CosObject::integer(static_cast<std::int64_t>(end - start)));
        dict.set("First", CosObject::integer(static_cast<std::int64_t>(offsetsText.size())));
        dict.set("Filter", CosObject::name("FlateDecode"));
        const CosRef ref{streamNumber, 0};
        rows.push_back({streamNumber, 1, out.size(), 0});
        appendObject(out, ref, CosStream(std::move(dict), zip::zlibEncode(data)));
    }

    const std::uint32_t xrefNumber = nextNumber;
    const std::uint32_t size = xrefNumber + 1;
    const std::uint64_t xrefAt = out.size();
    rows.push_back({xrefNumber, 1, xrefAt, 0});
    std::sort(rows.begin(), rows.end(), [](const XrefRow& a, const XrefRow& b) { return a.number < b.number; });
    // Only the numbers in use are listed (the stream's /Index holds their runs).
    appendObject(out, CosRef{xrefNumber, 0}, xrefStreamOf(rows, trailerEntries(trailer, size)));
    appendTrailerTail(out, xrefAt);
    return out;
}

void writeFileAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
    const std::filesystem::path directory = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
    std::string pattern = (directory / ("." + path.filename().string() + ".tmp-XXXXXX")).string();
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const int fd = ::mkstemp(name.data());
    if (fd < 0) {
        throw std::filesystem::filesystem_error("cannot create a temporary file", directory,
                                                std::error_code(errno, std::generic_category()));
    }
    const std::filesystem::path temp(name.data());
    auto fail = [&](const char* what) {
        const std::error_code code(errno, std::generic_category());
        ::close(fd);
        ::unlink(temp.c_str());
        throw std::filesystem::filesystem_error(what, path, code);
    };
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            fail("cannot write the temporary file");
        }
        written += static_cast<std::size_t>(n);
    }
    if (::fsync(fd) != 0) {
        fail("cannot flush the temporary file");
    }
    // mkstemp creates the file readable by the owner only: keep the replaced file's permissions,
    // else use the usual ones (umask is process-wide and racy to query, so it is not consulted).
    struct stat existing {};
    const mode_t mode = ::stat(path.c_str(), &existing) == 0 ? (existing.st_mode & 07777) : 0644;
    if (::fchmod(fd, mode) != 0) {
        fail("cannot set the file's permissions");
    }
    if (::close(fd) != 0) {
        const std::error_code code(errno, std::generic_category());
        ::unlink(temp.c_str());
        throw std::filesystem::filesystem_error("cannot close the temporary file", path, code);
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        const std::error_code code(errno, std::generic_category());
        ::unlink(temp.c_str());
        throw std::filesystem::filesystem_error("cannot rename the temporary file", path, code);
    }
}

IncrementalUpdate::IncrementalUpdate(const CosDocument& document, PdfClock clock)
    : document_(&document), clock_(std::move(clock)) {
    std::int64_t next = document.size();
    for (const std::uint32_t number : document.objectNumbers()) {
        next = std::max<std::int64_t>(next, std::int64_t{number} + 1);
    }
    next_ = static_cast<std::uint32_t>(std::clamp<std::int64_t>(next, 1, XrefMap::kMaxObjectNumber));
}

CosRef IncrementalUpdate::add(CosObject object) {
    const std::uint32_t number = next_++;
    objects_[number] = std::move(object);
    return CosRef{number, 0};
}

void IncrementalUpdate::replace(std::uint32_t number, CosObject object) {
    objects_[number] = std::move(object);
    if (number >= next_) {
        next_ = number + 1;
    }
}

CosStream IncrementalUpdate::flateStream(std::span<const std::uint8_t> bytes, const CosDict& entries) {
    CosDict dict = entries;
    dict.remove("DecodeParms");
    dict.set("Filter", CosObject::name("FlateDecode"));
    return CosStream(std::move(dict), zip::zlibEncode(bytes));
}

Bytes IncrementalUpdate::build() const {
    static constexpr const char* kGuessed =
        "the cross-reference table is damaged; an incremental update would point into guessed offsets";
    const CosDocument& document = *document_;
    if (document.repaired()) {
        throw CosFormatException(kGuessed);
    }
    const Bytes& old = document.bytes();
    const auto prev = CosXrefReader::lastStartxref(old);
    if (!prev) {
        throw CosFormatException("no startxref");
    }
    // The update's /Prev repeats the file's startxref, so it must point exactly at a section: a
    // table ("xref") or a cross-reference stream object ("n g obj"), which also decides the kind
    // of section the update writes. A reader that found the section near a wrong offset guessed.
    CosParser parser(old);
    parser.setPosition(std::min(*prev, old.size()));
    const std::string keyword = parser.readKeyword();
    bool streamSection = false;
    if (keyword != "xref") {
        const std::string generation = parser.readKeyword();
        const bool digits = !keyword.empty() && !generation.empty() &&
                            std::all_of(keyword.begin(), keyword.end(), [](char c) { return c >= '0' && c <= '9'; }) &&
                            std::all_of(generation.begin(), generation.end(), [](char c) { return c >= '0' && c <= '9'; });
        if (!digits || parser.readKeyword() != "obj") {
            throw CosFormatException(kGuessed);
        }
        streamSection = true;
    }

    Bytes out;
    out.reserve(old.size() + 4096);
    out.insert(out.end(), old.begin(), old.end());
    if (out.empty() || out.back() != '\n') {
        out.push_back('\n');
    }

    const StandardSecurityHandler* handler = document.securityHandler();
    std::vector<XrefRow> rows;
    rows.reserve(objects_.size() + 1);
    for (const auto& [number, object] : objects_) {
        const CosRef ref{number, 0};
        rows.push_back({number, 1, out.size(), 0});
        if (handler != nullptr) {
            appendObject(out, ref, ObjectEncrypter(*handler).encrypt(object, ref));
        } else {
            appendObject(out, ref, object);
        }
    }

    const CosDict& oldTrailer = document.trailer();
    std::uint32_t size = next_;
    if (!objects_.empty()) {
        size = std::max(size, objects_.rbegin()->first + 1);
    }
    const std::uint32_t xrefNumber = size;
    if (streamSection) {
        size = xrefNumber + 1;
    }

    CosDict trailer;
    trailer.set("Size", CosObject::integer(size));
    for (const char* key : {"Root", "Info", "Encrypt"}) {
        if (const CosObject* value = oldTrailer.get(key)) {
            trailer.set(key, *value);
        }
    }
    if (info_) {
        trailer.set("Info", *info_);
    }
    trailer.set("Prev", CosObject::integer(static_cast<std::int64_t>(*prev)));

    const std::string sizeText = std::to_string(document.size());
    CosString first;
    if (const CosObject* id = oldTrailer.get("ID");
        id != nullptr && id->isArray() && !id->asArray().empty() && id->asArray()[0].isString()) {
        first = id->asArray()[0].asString();
    } else {
        const std::size_t prefix = std::min(old.size(), kIdentifierPrefixBytes);
        Bytes seed(old.begin(), old.begin() + static_cast<std::ptrdiff_t>(prefix));
        seed.insert(seed.end(), sizeText.begin(), sizeText.end());
        first = CosString{md5(seed), true};
    }
    const std::string stamp = timeText(clock_) + " " + sizeText;
    const CosString second{md5(std::span(reinterpret_cast<const std::uint8_t*>(stamp.data()), stamp.size())), true};
    trailer.set("ID", CosArray{CosObject(first), CosObject(second)});

    const std::uint64_t xrefAt = out.size();
    if (streamSection) {
        rows.push_back({xrefNumber, 1, xrefAt, 0});
        appendObject(out, CosRef{xrefNumber, 0}, xrefStreamOf(rows, trailer));
    } else {
        append(out, "xref\n");
        if (rows.empty()) {
            // An update without objects still lists one row so the section is well formed.
            append(out, "0 1\n");
            appendClassicRow(out, 0, 65535, 'f');
        }
        std::size_t index = 0;
        for (const auto& [firstNumber, count] : runsOf(rows)) {
            append(out, std::to_string(firstNumber));
            append(out, " ");
            append(out, std::to_string(count));
            append(out, "\n");
            for (std::uint32_t i = 0; i < count; ++i, ++index) {
                appendClassicRow(out, rows[index].second, 0, 'n');
            }
        }
        append(out, "trailer\n");
        CosSerializer::write(trailer, out);
        append(out, "\n");
    }
    appendTrailerTail(out, xrefAt);
    return out;
}

Bytes PdfWriter::appendIncremental(const CosDocument& document, const std::function<void(IncrementalUpdate&)>& fill,
                                   PdfClock clock) {
    IncrementalUpdate update(document, std::move(clock));
    if (fill) {
        fill(update);
    }
    return update.build();
}

}  // namespace quorvel::pdf
