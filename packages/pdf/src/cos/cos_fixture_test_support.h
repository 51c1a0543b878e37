#pragma once

// Writes small PDF files for the document tests: object bodies are plain text, and the builder
// computes every byte offset the cross-reference sections need.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

namespace quorvel::pdf::testing {

class PdfFixture {
public:
    explicit PdfFixture(std::string header = "%PDF-1.7\n%\xE2\xE3\xCF\xD3\n") : text_(std::move(header)) {}

    // Raw text (damage, comments, garbage).
    PdfFixture& raw(const std::string& text) {
        text_ += text;
        return *this;
    }

    // "n 0 obj\n" + body + "\nendobj\n"; the object goes into the next cross-reference section.
    PdfFixture& object(std::uint32_t number, const std::string& body) {
        offsets_[number] = text_.size();
        inFile_[number] = text_.size();
        text_ += std::to_string(number) + " 0 obj\n" + body + "\nendobj\n";
        return *this;
    }

    // A stream object; /Length is written from the data unless lengthText is given.
    PdfFixture& stream(std::uint32_t number, const std::string& dictEntries, const std::string& data,
                       std::optional<std::string> lengthText = std::nullopt) {
        const std::string length = lengthText.value_or(std::to_string(data.size()));
        return object(number, "<< " + dictEntries + " /Length " + length + " >>\nstream\n" + data + "\nendstream");
    }

    // An uncompressed object stream holding the given objects (number, body).
    PdfFixture& objectStream(std::uint32_t number, const std::vector<std::pair<std::uint32_t, std::string>>& members) {
        std::string header;
        std::string bodies;
        for (std::size_t i = 0; i < members.size(); ++i) {
            header += std::to_string(members[i].first) + " " + std::to_string(bodies.size()) + " ";
            bodies += members[i].second + "\n";
            compressed_[members[i].first] = {number, static_cast<std::uint32_t>(i)};
        }
        return stream(number,
                      "/Type /ObjStm /N " + std::to_string(members.size()) + " /First " +
                          std::to_string(header.size()),
                      header + bodies);
    }

    // A classic table for every object written so far, its trailer (with /Size and /Prev added)
    // and startxref.
    PdfFixture& classicXref(const std::string& trailerEntries, bool writeStartxref = true) {
        const std::size_t at = text_.size();
        std::string table = "xref\n0 " + std::to_string(maxNumber() + 1) + "\n0000000000 65535 f \n";
        for (std::uint32_t n = 1; n <= maxNumber(); ++n) {
            char line[32];
            const auto it = inFile_.find(n);
            std::snprintf(line, sizeof line, "%010llu %05d %c \n",
                          static_cast<unsigned long long>(it == inFile_.end() ? 0 : it->second),
                          it == inFile_.end() ? 65535 : 0, it == inFile_.end() ? 'f' : 'n');
            table += line;
        }
        text_ += table + "trailer\n<< /Size " + std::to_string(maxNumber() + 1) + prevEntry() + " " +
                 trailerEntries + " >>\n";
        finishSection(at, writeStartxref);
        return *this;
    }

    // A cross-reference stream (object number given) for every object so far plus itself.
    PdfFixture& xrefStream(std::uint32_t number, const std::string& dictEntries, bool writeStartxref = true) {
        const std::size_t at = text_.size();
        inFile_[number] = at;
        offsets_[number] = at;
        std::string rows;
        const auto put = [&rows](std::uint64_t value, int width) {
            for (int i = width - 1; i >= 0; --i) {
                rows.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
            }
        };
        for (std::uint32_t n = 0; n <= maxNumber(); ++n) {
            if (const auto it = inFile_.find(n); it != inFile_.end()) {
                put(1, 1), put(it->second, 4), put(0, 2);
            } else if (const auto c = compressed_.find(n); c != compressed_.end()) {
                put(2, 1), put(c->second.first, 4), put(c->second.second, 2);
            } else {
                put(0, 1), put(0, 4), put(n == 0 ? 65535 : 0, 2);
            }
        }
        text_ += std::to_string(number) + " 0 obj\n<< /Type /XRef /Size " + std::to_string(maxNumber() + 1) +
                 " /W [1 4 2]" + prevEntry() + " " + dictEntries + " /Length " + std::to_string(rows.size()) +
                 " >>\nstream\n" + rows + "\nendstream\nendobj\n";
        finishSection(at, writeStartxref);
        return *this;
    }

    std::size_t offsetOf(std::uint32_t number) const { return offsets_.at(number); }
    std::size_t lastXrefOffset() const { return sections_.empty() ? 0 : sections_.back(); }
    const std::string& text() const { return text_; }
    std::vector<std::uint8_t> bytes() const { return {text_.begin(), text_.end()}; }

private:
    std::uint32_t maxNumber() const {
        std::uint32_t highest = 0;
        for (const auto& [n, offset] : inFile_) highest = std::max(highest, n);
        for (const auto& [n, where] : compressed_) highest = std::max(highest, n);
        return highest;
    }

    std::string prevEntry() const {
        return sections_.empty() ? std::string() : " /Prev " + std::to_string(sections_.back());
    }

    void finishSection(std::size_t at, bool writeStartxref) {
        sections_.push_back(at);
        if (writeStartxref) {
            text_ += "startxref\n" + std::to_string(at) + "\n%%EOF\n";
        }
    }

    std::string text_;
    std::map<std::uint32_t, std::size_t> offsets_;
    std::map<std::uint32_t, std::size_t> inFile_;
    std::map<std::uint32_t, std::pair<std::uint32_t, std::uint32_t>> compressed_;
    std::vector<std::size_t> sections_;
};

// Runs a shell command; true when it exits with status 0.
inline bool runCommand(const std::string& command) { return std::system((command + " >/dev/null 2>&1").c_str()) == 0; }

inline bool haveTool(const std::string& tool) { return runCommand("command -v " + tool); }

inline std::vector<std::uint8_t> readFileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The trimmed standard output of a command.
inline std::string commandOutput(const std::string& command) {
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) out += buffer;
        pclose(pipe);
    }
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r' || out.back() == ' ')) out.pop_back();
    return out;
}

struct ToolResult {
    int status = -1;
    std::string output;
};

// Runs a shell command and collects its standard output (standard error is dropped).
inline ToolResult runTool(const std::string& command) {
    ToolResult result;
    FILE* pipe = popen((command + " 2>/dev/null").c_str(), "r");
    if (pipe == nullptr) {
        return result;
    }
    std::array<char, 4096> buffer{};
    std::size_t read = 0;
    while ((read = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) {
        result.output.append(buffer.data(), read);
    }
    result.status = pclose(pipe);
    return result;
}

// A fresh folder under the system temporary folder, removed with its contents at the end.
class ScratchDir {
public:
    ScratchDir() {
        std::random_device seed;
        path_ = std::filesystem::temp_directory_path() / ("quorvel-test-" + std::to_string(seed()));
        std::filesystem::create_directories(path_);
    }
    ~ScratchDir() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::string file(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

inline void writeBytesTo(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace quorvel::pdf::testing
