#pragma once

// Test-only helpers of the ZIP package tests: raw archive records built byte by byte, a
// temporary folder, and the outside tools (python3, zip, unzip, 7z) used as oracles.

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "zip/checksums.h"
#include "zip/zip_bytes.h"

namespace quorvel::zip::testing {

inline Bytes bytesOf(std::string_view text) { return Bytes(text.begin(), text.end()); }

inline std::string textOf(const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

// Pseudo-random bytes, the same for the same seed.
inline Bytes noise(std::size_t size, std::uint32_t seed = 1) {
    std::mt19937 random(seed);
    Bytes out(size);
    for (auto& b : out) {
        b = static_cast<std::uint8_t>(random());
    }
    return out;
}

// Text-like bytes that compress well but not trivially.
inline Bytes prose(std::size_t size, std::uint32_t seed = 1) {
    static constexpr std::array<std::string_view, 8> kWords = {"alpha ", "archive ", "entry ", "deflate ",
                                                               "quorvel ", "name ",    "data\n",  "zip "};
    std::mt19937 random(seed);
    std::string text;
    while (text.size() < size) {
        text += kWords[random() % kWords.size()];
    }
    text.resize(size);
    return bytesOf(text);
}

inline void put16(Bytes& out, std::uint64_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}
inline void put32(Bytes& out, std::uint64_t v) {
    put16(out, v & 0xFFFF);
    put16(out, (v >> 16) & 0xFFFF);
}
inline void put64(Bytes& out, std::uint64_t v) {
    put32(out, v & 0xFFFFFFFF);
    put32(out, v >> 32);
}
inline void append(Bytes& out, const Bytes& more) { out.insert(out.end(), more.begin(), more.end()); }
inline void append(Bytes& out, std::string_view more) { out.insert(out.end(), more.begin(), more.end()); }

inline std::uint32_t readLe32(const Bytes& bytes, std::size_t at) {
    return static_cast<std::uint32_t>(bytes[at]) | (static_cast<std::uint32_t>(bytes[at + 1]) << 8) |
           (static_cast<std::uint32_t>(bytes[at + 2]) << 16) | (static_cast<std::uint32_t>(bytes[at + 3]) << 24);
}
inline std::uint16_t readLe16(const Bytes& bytes, std::size_t at) {
    return static_cast<std::uint16_t>(bytes[at] | (bytes[at + 1] << 8));
}

// One entry of a hand-made archive; the stored data is written as given.
struct RawEntry {
    std::string name;
    Bytes data;
    std::uint16_t method = 0;
    std::optional<std::uint32_t> crc;    // default: CRC-32 of data
    std::optional<std::uint64_t> size;   // default: data length
    std::uint16_t flags = 0;
    std::uint16_t versionMadeBy = 20;
    std::uint32_t externalAttributes = 0;
    std::uint16_t dosTime = 0;
    std::uint16_t dosDate = 0x21;  // 1 January 1980
    std::optional<std::string> localName;
    Bytes centralExtra;
    Bytes localExtra;
    std::string comment;
    Bytes afterData;  // e.g. a data descriptor
    bool writeLocal = true;
    std::optional<std::uint32_t> localOffset;  // default: where the local header went
};

struct RawArchive {
    std::vector<RawEntry> entries;
    Bytes prefix;
    std::string comment;
    Bytes suffix;
    std::optional<std::uint16_t> commentLength;  // default: the comment's length
    std::optional<std::uint16_t> entryCount;
    Bytes centralPadding;                        // bytes inside the directory after the headers
    std::optional<std::uint32_t> directoryOffset;
    std::optional<std::uint32_t> directorySize;
    std::uint16_t thisDisk = 0;
    std::uint16_t directoryDisk = 0;
    // ZIP64 end record and locator, with the 32-bit fields of the end record set to all ones.
    bool zip64End = false;
    std::optional<std::uint64_t> zip64RecordedOffset;  // default: where the record went
    std::optional<std::uint64_t> zip64EntryCount;
};

inline Bytes localHeader(const RawEntry& e) {
    Bytes out;
    const std::string& name = e.localName ? *e.localName : e.name;
    put32(out, 0x04034b50);
    put16(out, 20);
    put16(out, e.flags);
    put16(out, e.method);
    put16(out, e.dosTime);
    put16(out, e.dosDate);
    put32(out, e.crc.value_or(crc32(e.data)));
    put32(out, e.data.size());
    put32(out, e.size.value_or(e.data.size()));
    put16(out, name.size());
    put16(out, e.localExtra.size());
    append(out, name);
    append(out, e.localExtra);
    return out;
}

inline Bytes centralHeader(const RawEntry& e, std::uint64_t offset) {
    Bytes out;
    put32(out, 0x02014b50);
    put16(out, e.versionMadeBy);
    put16(out, 20);
    put16(out, e.flags);
    put16(out, e.method);
    put16(out, e.dosTime);
    put16(out, e.dosDate);
    put32(out, e.crc.value_or(crc32(e.data)));
    put32(out, e.data.size());
    put32(out, e.size.value_or(e.data.size()));
    put16(out, e.name.size());
    put16(out, e.centralExtra.size());
    put16(out, e.comment.size());
    put16(out, 0);
    put16(out, 0);
    put32(out, e.externalAttributes);
    put32(out, offset);
    append(out, e.name);
    append(out, e.centralExtra);
    append(out, e.comment);
    return out;
}

inline Bytes endRecord(std::uint64_t count, std::uint64_t size, std::uint64_t offset, std::string_view comment,
                       std::optional<std::uint16_t> commentLength = std::nullopt, std::uint16_t thisDisk = 0,
                       std::uint16_t directoryDisk = 0) {
    Bytes out;
    put32(out, 0x06054b50);
    put16(out, thisDisk);
    put16(out, directoryDisk);
    put16(out, count);
    put16(out, count);
    put32(out, size);
    put32(out, offset);
    put16(out, commentLength.value_or(static_cast<std::uint16_t>(comment.size())));
    append(out, comment);
    return out;
}

inline Bytes zip64EndRecord(std::uint64_t count, std::uint64_t size, std::uint64_t offset) {
    Bytes out;
    put32(out, 0x06064b50);
    put64(out, 44);
    put16(out, 45);
    put16(out, 45);
    put32(out, 0);
    put32(out, 0);
    put64(out, count);
    put64(out, count);
    put64(out, size);
    put64(out, offset);
    return out;
}

inline Bytes zip64Locator(std::uint64_t recordOffset) {
    Bytes out;
    put32(out, 0x07064b50);
    put32(out, 0);
    put64(out, recordOffset);
    put32(out, 1);
    return out;
}

// The archive bytes; offsets in the directory are relative to the start of the archive proper
// (after the prefix), as a stub in front of an archive leaves them.
inline Bytes buildZip(const RawArchive& archive) {
    Bytes body;
    std::vector<std::uint64_t> offsets;
    for (const RawEntry& e : archive.entries) {
        offsets.push_back(body.size());
        if (e.writeLocal) {
            append(body, localHeader(e));
            append(body, e.data);
            append(body, e.afterData);
        }
    }
    Bytes central;
    for (std::size_t i = 0; i < archive.entries.size(); ++i) {
        append(central, centralHeader(archive.entries[i], archive.entries[i].localOffset.value_or(offsets[i])));
    }
    append(central, archive.centralPadding);
    Bytes out = archive.prefix;
    const std::uint64_t directoryOffset = archive.directoryOffset.value_or(static_cast<std::uint32_t>(body.size()));
    const std::uint64_t directorySize = archive.directorySize.value_or(static_cast<std::uint32_t>(central.size()));
    const std::uint64_t count = archive.entryCount.value_or(static_cast<std::uint16_t>(archive.entries.size()));
    append(out, body);
    append(out, central);
    if (archive.zip64End) {
        const std::uint64_t recordOffset = body.size() + central.size();
        append(out, zip64EndRecord(archive.zip64EntryCount.value_or(archive.entries.size()), directorySize,
                                   directoryOffset));
        append(out, zip64Locator(archive.zip64RecordedOffset.value_or(recordOffset)));
        append(out, endRecord(0xFFFF, 0xFFFFFFFF, 0xFFFFFFFF, archive.comment, archive.commentLength,
                              archive.thisDisk, archive.directoryDisk));
    } else {
        append(out, endRecord(count, directorySize, directoryOffset, archive.comment, archive.commentLength,
                              archive.thisDisk, archive.directoryDisk));
    }
    append(out, archive.suffix);
    return out;
}

// The text form of what body throws as Exception ("nothing thrown", or "other: " and the text of
// another exception).
template <class Exception, class Body>
std::string thrownText(Body&& body) {
    try {
        body();
    } catch (const Exception& e) {
        return e.what();
    } catch (const std::exception& e) {
        return std::string("other: ") + e.what();
    }
    return "nothing thrown";
}

// A temporary folder, removed with everything in it.
class TempDir {
public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "quorvel-zip-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            std::abort();
        }
        path_ = pattern;
    }
    ~TempDir() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::string file(std::string_view name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

inline Bytes readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline void writeFile(const std::string& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

struct CommandResult {
    int exitCode = -1;
    std::string output;  // standard output and error together
};

inline CommandResult run(const std::string& command) {
    CommandResult result;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (pipe == nullptr) {
        return result;
    }
    std::array<char, 4096> buffer{};
    std::size_t n = 0;
    while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) {
        result.output.append(buffer.data(), n);
    }
    const int status = pclose(pipe);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

inline bool haveTool(const std::string& tool) { return run("command -v " + tool + " >/dev/null").exitCode == 0; }

inline std::string python() { return std::filesystem::exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3"; }

// Runs a python script in dir; the script finds dir as its working directory.
inline CommandResult runPython(const TempDir& dir, const std::string& script) {
    writeFile(dir.file("script.py"), bytesOf(script));
    return run("cd '" + dir.path().string() + "' && " + python() + " script.py");
}

}  // namespace quorvel::zip::testing
