#include "launch_arguments.h"

#include "text/utf8.h"

namespace quorvel::runner {
namespace {

char asciiLower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool isAsciiLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isSchemeChar(char c) {
    return isAsciiLetter(c) || (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
}

// RFC 3986 scheme: a letter, then letters, digits, "+", "-" or ".".
bool isValidScheme(std::string_view text) {
    if (text.empty() || !isAsciiLetter(text.front())) {
        return false;
    }
    for (char c : text) {
        if (!isSchemeChar(c)) {
            return false;
        }
    }
    return true;
}

}  // namespace

bool isDriveShareLink(std::string_view argument) {
    const std::size_t prefixLength = kDriveShareLinkPrefix.size();
    if (argument.size() < prefixLength || argument.size() > kMaxDriveShareLinkBytes) {
        return false;
    }
    for (std::size_t i = 0; i < prefixLength; ++i) {
        if (asciiLower(argument[i]) != kDriveShareLinkPrefix[i]) {
            return false;
        }
    }
    return argument.size() == prefixLength || argument[prefixLength] == '?' || argument[prefixLength] == '/';
}

bool isFileArgument(std::string_view argument) {
    if (argument.empty() || argument.front() == '-') {
        return false;
    }
    if (argument.size() >= 3) {
        const auto separator = argument.find("://");
        if (separator != std::string_view::npos && separator > 0 && isValidScheme(argument.substr(0, separator)) &&
            !argument.starts_with("file://")) {
            return false;
        }
    }
    return true;
}

std::string joinFileArguments(const std::vector<std::string>& arguments) {
    std::string joined;
    for (const auto& argument : arguments) {
        if (!isFileArgument(argument)) {
            continue;
        }
        if (!joined.empty()) {
            joined.push_back('\n');
        }
        joined += argument;
    }
    return joined;
}

std::vector<std::string> splitForwardedFileList(std::string_view text) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    while (start <= text.size()) {
        const auto end = text.find('\n', start);
        const auto piece = text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        if (!piece.empty()) {
            pieces.emplace_back(piece);
        }
        if (end == std::string_view::npos) {
            break;
        }
        start = end + 1;
    }
    return pieces;
}

SeparatedArguments separateShareLinks(const std::vector<std::string>& arguments) {
    SeparatedArguments separated;
    for (const auto& argument : arguments) {
        (isDriveShareLink(argument) ? separated.shareLinks : separated.moduleArguments).push_back(argument);
    }
    return separated;
}

const std::string* firstDriveShareLink(const std::vector<std::string>& arguments) {
    for (const auto& argument : arguments) {
        if (isDriveShareLink(argument)) {
            return &argument;
        }
    }
    return nullptr;
}

std::vector<std::string> normaliseLaunchArguments(int argc, const char* const* argv) {
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i] != nullptr ? argv[i] : "";
        arguments.emplace_back(text::isValidUtf8(argument) ? std::string(argument) : std::string());
    }
    return arguments;
}

}  // namespace quorvel::runner
