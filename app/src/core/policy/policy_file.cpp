#include "core/policy/policy_file.h"
#include "posix/unique_fd.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace quorvel::policy {
namespace {

using Json = nlohmann::json;

[[noreturn]] void fail(const std::filesystem::path& path, std::string_view problem) {
    throw PolicyFileError("The policy file " + path.string() + " could not be read: " + std::string(problem));
}

// Builds the values straight from the parser's events: no document tree, so neither a file of
// many keys nor one of deep nesting costs more than its size.
class PolicyFileBuilder {
public:
    using Binary = Json::binary_t;

    bool null() { return add(PolicyValue::unsupported("null")); }
    bool boolean(bool value) { return add(PolicyValue::boolean(value)); }
    bool number_integer(std::int64_t value) { return add(PolicyValue::integer(value)); }
    bool number_unsigned(std::uint64_t value) {
        if (value > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
            return add(PolicyValue::unsupported("integer beyond 64 bits"));
        }
        return add(PolicyValue::integer(static_cast<std::int64_t>(value)));
    }
    bool number_float(double /*value*/, const std::string& /*text*/) { return add(PolicyValue::unsupported("float")); }
    bool string(std::string& value) { return add(PolicyValue::text(std::move(value))); }
    bool binary(Binary& /*value*/) { return add(PolicyValue::unsupported("binary")); }

    bool start_object(std::size_t /*size*/) { return open(Frame::Kind::object); }
    bool key(std::string& name) {
        if (frames_.size() == 1) {
            pendingName_ = std::move(name);
        }
        return true;
    }
    bool end_object() { return close(); }
    bool start_array(std::size_t /*size*/) { return open(Frame::Kind::list); }
    bool end_array() { return close(); }

    bool parse_error(std::size_t /*position*/, const std::string& /*token*/, const nlohmann::detail::exception& error) {
        throw PolicyFileError(std::string("the policy file is not JSON: ") + error.what());
    }

    // Throws when the text held something other than one object.
    PolicyValues take() {
        if (!sawObject_) {
            throw PolicyFileError("the policy file does not hold a JSON object");
        }
        return std::move(values_);
    }

private:
    struct Frame {
        enum class Kind { object, list };
        Kind kind;
        std::vector<PolicyValue> items;  // of a list
    };

    bool open(Frame::Kind kind) {
        if (frames_.empty() && kind != Frame::Kind::object) {
            return false;  // a document that is not an object: stop here
        }
        if (frames_.size() >= kMaxPolicyJsonDepth) {
            throw PolicyFileError("the policy file is nested too deeply");
        }
        frames_.push_back(Frame{kind, {}});
        return true;
    }

    bool close() {
        Frame frame = std::move(frames_.back());
        frames_.pop_back();
        if (frames_.empty()) {
            sawObject_ = true;
            return true;
        }
        if (frame.kind == Frame::Kind::list) {
            return add(PolicyValue::list(std::move(frame.items)));
        }
        return add(PolicyValue::unsupported("object"));
    }

    bool add(PolicyValue value) {
        if (frames_.empty()) {
            return false;  // a lone value is no object
        }
        if (frames_.size() == 1) {
            values_.emplace_back(std::move(pendingName_), std::move(value));
            pendingName_.clear();
            return true;
        }
        Frame& frame = frames_.back();
        if (frame.kind == Frame::Kind::list) {
            frame.items.push_back(std::move(value));
        }
        // Inside a nested object nothing is kept: the object as a whole is unsupported.
        return true;
    }

    std::vector<Frame> frames_;
    std::string pendingName_;
    PolicyValues values_;
    bool sawObject_ = false;
};

std::optional<std::filesystem::path> absoluteFolder(const char* text) {
    if (text == nullptr || *text == '\0') {
        return std::nullopt;
    }
    std::filesystem::path folder(text);
    if (!folder.is_absolute()) {
        return std::nullopt;
    }
    return folder;
}

std::optional<std::filesystem::path> accountHome() {
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || found == nullptr) {
        return std::nullopt;
    }
    return absoluteFolder(found->pw_dir);
}

}  // namespace

PolicyFilePaths PolicyFilePaths::standard() {
    PolicyFilePaths paths;
    paths.machine = std::filesystem::path(kMachinePolicyFile);
    std::optional<std::filesystem::path> config = absoluteFolder(std::getenv("XDG_CONFIG_HOME"));
    if (!config) {
        std::optional<std::filesystem::path> home = absoluteFolder(std::getenv("HOME"));
        if (!home) {
            home = accountHome();
        }
        if (home) {
            config = *home / ".config";
        }
    }
    if (config) {
        paths.user = *config / "quorvel" / "policy.json";
    }
    return paths;
}

PolicyValues parsePolicyFile(std::string_view text) {
    PolicyFileBuilder builder;
    Json::sax_parse(text.begin(), text.end(), &builder);
    return builder.take();
}

std::optional<PolicyValues> readPolicyFile(const std::filesystem::path& path) {
    // Non-blocking, so that a pipe put in the file's place cannot hold up the start.
    const posix::UniqueFd file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (file.get() < 0) {
        const int error = errno;
        if (error == ENOENT || error == ENOTDIR) {
            return std::nullopt;
        }
        fail(path, std::strerror(error));
    }
    struct stat status {};
    if (::fstat(file.get(), &status) != 0) {
        fail(path, std::strerror(errno));
    }
    if (!S_ISREG(status.st_mode)) {
        fail(path, "not a regular file");
    }
    if (static_cast<std::uintmax_t>(status.st_size) > kMaxPolicyFileBytes) {
        fail(path, "larger than " + std::to_string(kMaxPolicyFileBytes) + " bytes");
    }
    std::string text;
    char chunk[16384];
    while (true) {
        const ssize_t count = ::read(file.get(), chunk, sizeof chunk);
        if (count < 0) {
            if (errno == EINTR) {
                continue;
            }
            fail(path, std::strerror(errno));
        }
        if (count == 0) {
            break;
        }
        // The file may have grown since fstat.
        if (text.size() + static_cast<std::size_t>(count) > kMaxPolicyFileBytes) {
            fail(path, "larger than " + std::to_string(kMaxPolicyFileBytes) + " bytes");
        }
        text.append(chunk, static_cast<std::size_t>(count));
    }
    try {
        return parsePolicyFile(text);
    } catch (const PolicyFileError& error) {
        fail(path, error.what());
    }
}

std::optional<PolicyValues> readPolicyHive(bool machine, const PolicyFilePaths& paths) {
    if (machine) {
        return readPolicyFile(paths.machine);
    }
    if (!paths.user) {
        return std::nullopt;
    }
    return readPolicyFile(*paths.user);
}

}  // namespace quorvel::policy
