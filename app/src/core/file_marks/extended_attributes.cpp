#include "core/file_marks/extended_attributes.h"

#include <cerrno>
#include <sys/xattr.h>
#include <vector>

namespace quorvel::file_marks {

AttributeWrite LinuxExtendedAttributes::write(const std::filesystem::path& file, std::string_view name,
                                              std::string_view value) {
    const std::string key(name);
    if (::setxattr(file.c_str(), key.c_str(), value.data(), value.size(), 0) == 0) {
        return AttributeWrite::written;
    }
    return errno == ENOTSUP ? AttributeWrite::unsupported : AttributeWrite::failed;
}

std::optional<std::string> LinuxExtendedAttributes::read(const std::filesystem::path& file, std::string_view name) {
    const std::string key(name);
    std::vector<char> buffer(kMaxValueBytes);
    const ssize_t got = ::getxattr(file.c_str(), key.c_str(), buffer.data(), buffer.size());
    if (got < 0) {
        return std::nullopt;
    }
    return std::string(buffer.data(), static_cast<std::size_t>(got));
}

AttributeWrite FakeExtendedAttributes::write(const std::filesystem::path& file, std::string_view name,
                                             std::string_view value) {
    const std::size_t index = writes_++;
    if (answer_ != AttributeWrite::written && index >= answerAfter_) {
        return answer_;
    }
    values_[{file.string(), std::string(name)}] = std::string(value);
    return AttributeWrite::written;
}

std::optional<std::string> FakeExtendedAttributes::read(const std::filesystem::path& file, std::string_view name) {
    const auto found = values_.find({file.string(), std::string(name)});
    if (found == values_.end()) {
        return std::nullopt;
    }
    return found->second;
}

}  // namespace quorvel::file_marks
