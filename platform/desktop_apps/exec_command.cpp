#include "desktop_apps/exec_command.h"

namespace quorvel::desktop_apps {
namespace {

// One argument as written: literal text with the field codes left in place, still to expand.
struct ExecArgument {
    std::string text;
    bool quoted = false;
};

bool isReserved(char c) {
    constexpr std::string_view kReserved = "\t\n\"'\\><~|&;$*?#()`";
    return kReserved.find(c) != std::string_view::npos;
}

bool isFileCode(char c) { return c == 'f' || c == 'F' || c == 'u' || c == 'U'; }
bool isDeprecatedCode(char c) { return std::string_view("dDnNvm").find(c) != std::string_view::npos; }
bool isKnownCode(char c) {
    return isFileCode(c) || isDeprecatedCode(c) || c == 'i' || c == 'c' || c == 'k' || c == '%';
}

// Splits and unquotes; nothing when the quoting is invalid.
std::optional<std::vector<ExecArgument>> splitExec(std::string_view exec) {
    std::vector<ExecArgument> args;
    std::size_t i = 0;
    while (true) {
        while (i < exec.size() && exec[i] == ' ') {
            ++i;
        }
        if (i == exec.size()) {
            break;
        }
        ExecArgument arg;
        if (exec[i] == '"') {
            arg.quoted = true;
            ++i;
            bool closed = false;
            while (i < exec.size()) {
                const char c = exec[i];
                if (c == '"') {
                    closed = true;
                    ++i;
                    break;
                }
                if (c == '\\' && i + 1 < exec.size() &&
                    std::string_view("\"`$\\").find(exec[i + 1]) != std::string_view::npos) {
                    arg.text += exec[i + 1];
                    i += 2;
                    continue;
                }
                if (c == '$' || c == '`') {
                    return std::nullopt;
                }
                arg.text += c;
                ++i;
            }
            if (!closed || (i < exec.size() && exec[i] != ' ')) {
                return std::nullopt;
            }
        } else {
            while (i < exec.size() && exec[i] != ' ') {
                if (isReserved(exec[i])) {
                    return std::nullopt;
                }
                arg.text += exec[i];
                ++i;
            }
        }
        args.push_back(std::move(arg));
    }
    return args;
}

// Checks the field codes; returns how many file codes there are, or nothing when one is unknown.
std::optional<int> countFileCodes(std::string_view text) {
    int files = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            continue;
        }
        if (i + 1 == text.size() || !isKnownCode(text[i + 1])) {
            return std::nullopt;
        }
        files += isFileCode(text[i + 1]) ? 1 : 0;
        ++i;
    }
    return files;
}

struct ParsedExec {
    std::vector<ExecArgument> args;
    bool hasFileCode = false;
};

std::optional<ParsedExec> parseExec(std::string_view exec) {
    auto args = splitExec(exec);
    if (!args || args->empty()) {
        return std::nullopt;
    }
    int files = 0;
    for (std::size_t k = 0; k < args->size(); ++k) {
        const std::string& text = (*args)[k].text;
        if (k == 0 && (text.empty() || text.find('%') != std::string::npos)) {
            return std::nullopt;
        }
        const auto count = countFileCodes(text);
        if (!count) {
            return std::nullopt;
        }
        files += *count;
    }
    if (files > 1) {
        return std::nullopt;
    }
    return ParsedExec{std::move(*args), files == 1};
}

}  // namespace

std::string fileUri(std::string_view absolutePath) {
    constexpr char kHex[] = "0123456789ABCDEF";
    std::string uri = "file://";
    for (const char c : absolutePath) {
        const auto byte = static_cast<unsigned char>(c);
        const bool keep = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                          c == '-' || c == '.' || c == '_' || c == '~' || c == '/';
        if (keep) {
            uri += c;
        } else {
            uri += '%';
            uri += kHex[byte >> 4];
            uri += kHex[byte & 0x0F];
        }
    }
    return uri;
}

bool isValidExec(std::string_view exec) { return parseExec(exec).has_value(); }

std::optional<std::vector<std::string>> expandExec(std::string_view exec, std::string_view filePath,
                                                   const ExecContext& context) {
    if (filePath.empty() || filePath.front() != '/') {
        return std::nullopt;
    }
    const auto parsed = parseExec(exec);
    if (!parsed) {
        return std::nullopt;
    }
    const std::string path(filePath);
    std::vector<std::string> argv;
    for (const ExecArgument& arg : parsed->args) {
        if (!arg.quoted && arg.text == "%i") {
            if (!context.icon.empty()) {
                argv.emplace_back("--icon");
                argv.push_back(context.icon);
            }
            continue;
        }
        std::string out;
        bool hadCode = false;
        for (std::size_t i = 0; i < arg.text.size(); ++i) {
            if (arg.text[i] != '%') {
                out += arg.text[i];
                continue;
            }
            const char code = arg.text[++i];
            hadCode = hadCode || code != '%';
            switch (code) {
            case '%': out += '%'; break;
            case 'f':
            case 'F': out += path; break;
            case 'u':
            case 'U': out += fileUri(path); break;
            case 'i': out += context.icon; break;
            case 'c': out += context.name; break;
            case 'k': out += context.desktopFileLocation; break;
            default: break;  // deprecated codes expand to nothing
            }
        }
        if (out.empty() && hadCode && !arg.quoted) {
            continue;
        }
        argv.push_back(std::move(out));
    }
    if (!parsed->hasFileCode) {
        argv.push_back(path);
    }
    return argv;
}

}  // namespace quorvel::desktop_apps
