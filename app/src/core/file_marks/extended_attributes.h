#pragma once

// Named bits of data that the file system keeps beside a file's content. On this desktop they
// hold the internet origin mark that Windows keeps in a file's Zone.Identifier stream.

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace quorvel::file_marks {

enum class AttributeWrite : std::uint8_t {
    written,
    // The file system keeps no extended attributes (FAT, exFAT, some network shares).
    unsupported,
    // Anything else: no access, the file gone, no room.
    failed,
};

class ExtendedAttributes {
public:
    virtual ~ExtendedAttributes() = default;

    // Creates the attribute or replaces its whole value.
    virtual AttributeWrite write(const std::filesystem::path& file, std::string_view name, std::string_view value) = 0;
    // The value; none when the file has no such attribute or it cannot be read.
    virtual std::optional<std::string> read(const std::filesystem::path& file, std::string_view name) = 0;
};

// The host's extended attributes (setxattr and getxattr; links are followed).
class LinuxExtendedAttributes final : public ExtendedAttributes {
public:
    // Values longer than this are not read.
    static constexpr std::size_t kMaxValueBytes = 64 * 1024;

    AttributeWrite write(const std::filesystem::path& file, std::string_view name, std::string_view value) override;
    std::optional<std::string> read(const std::filesystem::path& file, std::string_view name) override;
};

// Test double: values in memory by file and name; can act as a file system without attributes
// or fail every write, from a given write on.
class FakeExtendedAttributes final : public ExtendedAttributes {
public:
    void setWriteAnswer(AttributeWrite answer, std::size_t afterWrites = 0) {
        answer_ = answer;
        answerAfter_ = afterWrites;
    }

    AttributeWrite write(const std::filesystem::path& file, std::string_view name, std::string_view value) override;
    std::optional<std::string> read(const std::filesystem::path& file, std::string_view name) override;

    void put(const std::filesystem::path& file, std::string_view name, std::string value) {
        values_[{file.string(), std::string(name)}] = std::move(value);
    }
    const std::map<std::pair<std::string, std::string>, std::string>& values() const { return values_; }

private:
    AttributeWrite answer_ = AttributeWrite::written;
    std::size_t answerAfter_ = 0;
    std::size_t writes_ = 0;
    std::map<std::pair<std::string, std::string>, std::string> values_;
};

}  // namespace quorvel::file_marks
