#include "core/design_format/design_names.h"

#include <algorithm>

namespace quorvel::design_format {
namespace {

bool isAsciiSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

std::string_view trimAscii(std::string_view text) {
    while (!text.empty() && isAsciiSpace(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isAsciiSpace(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

std::string lowerAscii(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    return out;
}

}  // namespace

bool isDesignMimeType(std::optional<std::string_view> mimeType) {
    if (!mimeType) {
        return false;
    }
    const std::string_view essence = mimeType->substr(0, mimeType->find(';'));
    return lowerAscii(trimAscii(essence)) == kDesignMimeType;
}

bool isDesignFileName(std::string_view nameOrLink) {
    std::string name = lowerAscii(trimAscii(nameOrLink));
    if (name.starts_with("http://") || name.starts_with("https://")) {
        name.resize(std::min(name.size(), name.find_first_of("?#")));
    }
    return name.ends_with(kDesignFileExtension);
}

std::string designAssetStoragePath(std::string_view documentId, std::string_view userId, std::string_view hash) {
    std::string path = "users/";
    path += userId;
    path += "/documents/";
    path += documentId;
    path += "/assets/";
    path += hash;
    return path;
}

std::string designLocalPreviewPath(std::string_view localPath) {
    std::string path(localPath);
    path += '.';
    path += kDesignPreviewSuffix;
    return path;
}

}  // namespace quorvel::design_format
