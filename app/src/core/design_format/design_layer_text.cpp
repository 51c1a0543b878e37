#include "core/design_format/design_layer_text.h"

#include <string_view>
#include <vector>

#include "core/design_format/design_file.h"
#include "core/design_format/design_file_format_exception.h"

namespace quorvel::design_format {
namespace {

using Json = nlohmann::ordered_json;

const Json* member(const Json& object, std::string_view key) {
    if (!object.is_object()) {
        return nullptr;
    }
    const auto found = object.find(key);
    return found == object.end() ? nullptr : &*found;
}

// Unicode white space, as a trim for display text sees it.
std::size_t spaceLength(std::string_view text, std::size_t at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char c = byte(at);
    if (c == ' ' || (c >= 0x09 && c <= 0x0D)) {
        return 1;
    }
    const std::size_t left = text.size() - at;
    if (c == 0xC2 && left >= 2 && (byte(at + 1) == 0x85 || byte(at + 1) == 0xA0)) {
        return 2;
    }
    if (left >= 3) {
        const unsigned c1 = byte(at + 1);
        const unsigned c2 = byte(at + 2);
        const unsigned cp = ((c & 0x0Fu) << 12) | ((c1 & 0x3Fu) << 6) | (c2 & 0x3Fu);
        if ((c & 0xF0u) == 0xE0 && (c1 & 0xC0u) == 0x80 && (c2 & 0xC0u) == 0x80 &&
            (cp == 0x1680 || (cp >= 0x2000 && cp <= 0x200A) || cp == 0x2028 || cp == 0x2029 || cp == 0x202F ||
             cp == 0x205F || cp == 0x3000 || cp == 0xFEFF)) {
            return 3;
        }
    }
    return 0;
}

std::string_view trimUnicode(std::string_view text) {
    while (!text.empty()) {
        const std::size_t n = spaceLength(text, 0);
        if (n == 0) {
            break;
        }
        text.remove_prefix(n);
    }
    // From the back: find the last position where no space run reaches the end.
    std::size_t end = 0;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t n = spaceLength(text, i);
        if (n == 0) {
            ++i;
            end = i;
            // Skip continuation bytes of the same character.
            while (i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0u) == 0x80) {
                ++i;
                end = i;
            }
        } else {
            i += n;
        }
    }
    return text.substr(0, end);
}

}  // namespace

std::string designLayerText(const nlohmann::ordered_json& designOrFile) {
    const Json* design = &designOrFile;
    const Json* format = member(designOrFile, "format");
    const Json* inner = member(designOrFile, "design");
    if (format != nullptr && format->is_string() && format->get_ref<const std::string&>() == kDesignFormatName &&
        inner != nullptr && inner->is_object()) {
        design = inner;
    }
    std::vector<const Json*> pages;
    if (const Json* list = member(*design, "pages"); list != nullptr && list->is_array()) {
        for (const Json& page : *list) {
            pages.push_back(&page);
        }
    } else {
        pages.push_back(design);
    }

    std::string text;
    for (const Json* page : pages) {
        const Json* layers = member(*page, "layers");
        if (layers == nullptr || !layers->is_array()) {
            continue;
        }
        for (const Json& layer : *layers) {
            const Json* kind = member(layer, "kind");
            const Json* layerText = member(layer, "text");
            if (kind == nullptr || !kind->is_string() || kind->get_ref<const std::string&>() != "text" ||
                layerText == nullptr || !layerText->is_string()) {
                continue;
            }
            const std::string_view trimmed = trimUnicode(layerText->get_ref<const std::string&>());
            if (trimmed.empty()) {
                continue;
            }
            if (!text.empty()) {
                text += '\n';
            }
            text += trimmed;
        }
    }
    return text;
}

std::optional<std::string> designLayerTextOfBytes(std::span<const std::uint8_t> bytes) {
    try {
        return designLayerText(DesignFile::decode(bytes).toJson());
    } catch (const DesignFileFormatException&) {
        return std::nullopt;
    }
}

}  // namespace quorvel::design_format
