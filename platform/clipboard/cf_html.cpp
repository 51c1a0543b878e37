#include "cf_html.h"

#include <charconv>
#include <cstdio>

namespace quorvel::clipboard {
namespace {

std::string tenDigits(std::size_t value) {
    char buffer[16];
    std::snprintf(buffer, sizeof(buffer), "%010zu", value);
    return buffer;
}

void replaceOnce(std::string& text, std::string_view placeholder, const std::string& value) {
    const auto at = text.find(placeholder);
    if (at != std::string::npos) {
        text.replace(at, placeholder.size(), value);
    }
}

std::optional<std::size_t> readField(std::string_view header, std::string_view name) {
    std::size_t at = 0;
    while ((at = header.find(name, at)) != std::string_view::npos) {
        // A field name starts a line.
        if (at == 0 || header[at - 1] == '\n' || header[at - 1] == '\r') {
            break;
        }
        at += name.size();
    }
    if (at == std::string_view::npos) {
        return std::nullopt;
    }
    const char* begin = header.data() + at + name.size();
    const char* end = header.data() + header.size();
    std::size_t value = 0;
    const auto [stop, error] = std::from_chars(begin, end, value);
    if (error != std::errc() || stop == begin) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

std::string cfHtml(std::string_view fragment) {
    const std::size_t startHtml = kCfHtmlHeaderTemplate.size();
    const std::size_t startFragment = startHtml + kCfHtmlPrefix.size();
    const std::size_t endFragment = startFragment + fragment.size();
    const std::size_t endHtml = endFragment + kCfHtmlSuffix.size();

    std::string header(kCfHtmlHeaderTemplate);
    replaceOnce(header, "@@@@@@@@@1", tenDigits(startHtml));
    replaceOnce(header, "@@@@@@@@@2", tenDigits(endHtml));
    replaceOnce(header, "@@@@@@@@@3", tenDigits(startFragment));
    replaceOnce(header, "@@@@@@@@@4", tenDigits(endFragment));

    std::string out;
    out.reserve(endHtml);
    out += header;
    out += kCfHtmlPrefix;
    out += fragment;
    out += kCfHtmlSuffix;
    return out;
}

std::optional<CfHtmlOffsets> parseCfHtmlOffsets(std::string_view payload) {
    const std::string_view header = payload.substr(0, kMaxHeaderBytes);
    const auto startHtml = readField(header, "StartHTML:");
    const auto endHtml = readField(header, "EndHTML:");
    const auto startFragment = readField(header, "StartFragment:");
    const auto endFragment = readField(header, "EndFragment:");
    if (!startHtml || !endHtml || !startFragment || !endFragment) {
        return std::nullopt;
    }
    CfHtmlOffsets offsets{*startHtml, *endHtml, *startFragment, *endFragment};
    const bool ordered = offsets.startHtml <= offsets.startFragment && offsets.startFragment <= offsets.endFragment &&
                         offsets.endFragment <= offsets.endHtml && offsets.endHtml <= payload.size();
    if (!ordered) {
        return std::nullopt;
    }
    return offsets;
}

std::optional<std::string> htmlFromCfHtml(std::string_view payload) {
    const auto offsets = parseCfHtmlOffsets(payload);
    if (!offsets) {
        return std::nullopt;
    }
    return std::string(payload.substr(offsets->startHtml, offsets->endHtml - offsets->startHtml));
}

}  // namespace quorvel::clipboard
