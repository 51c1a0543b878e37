#include "core/design_format/design_file.h"

#include <algorithm>
#include <limits>
#include <unordered_set>
#include <utility>

#include "core/design_format/design_asset_refs.h"
#include "core/design_format/design_file_format_exception.h"
#include "text/json_nesting.h"
#include "text/utf8.h"

namespace quorvel::design_format {
namespace {

using Json = nlohmann::ordered_json;

[[noreturn]] void fail(std::string_view message) { throw DesignFileFormatException(std::string(message)); }

// An integer value (not a float) within [low, high].
bool integerWithin(const Json& value, std::int64_t low, std::int64_t high) {
    if (!value.is_number_integer()) {
        return false;
    }
    if (value.is_number_unsigned() && value.get<std::uint64_t>() > std::numeric_limits<std::int64_t>::max()) {
        return false;
    }
    const auto n = value.get<std::int64_t>();
    return n >= low && n <= high;
}

const Json* member(const Json& object, std::string_view key) {
    const auto found = object.find(key);
    return found == object.end() ? nullptr : &*found;
}

DesignFileAsset readAsset(const Json& entry) {
    if (!entry.is_object()) {
        fail(kDesignFileBadAssetList);
    }
    const Json* sha256 = member(entry, "sha256");
    const Json* contentType = member(entry, "contentType");
    const Json* size = member(entry, "size");
    if (sha256 == nullptr || !sha256->is_string() || !isDesignAssetHash(sha256->get_ref<const std::string&>())) {
        fail(kDesignFileBadAsset);
    }
    if (contentType == nullptr || !contentType->is_string() ||
        std::find(kDesignAssetContentTypes.begin(), kDesignAssetContentTypes.end(),
                  contentType->get_ref<const std::string&>()) == kDesignAssetContentTypes.end()) {
        fail(kDesignFileBadAsset);
    }
    if (size == nullptr || !integerWithin(*size, 1, kMaxDesignAssetBytes)) {
        fail(kDesignFileBadAsset);
    }
    return DesignFileAsset{sha256->get<std::string>(), contentType->get<std::string>(), size->get<std::int64_t>()};
}

}  // namespace

DesignFile::DesignFile(nlohmann::ordered_json design, std::vector<DesignFileAsset> assets, std::int64_t formatVersion)
    : design_(std::move(design)), assets_(std::move(assets)), formatVersion_(formatVersion) {}

DesignFile DesignFile::decode(std::span<const std::uint8_t> bytes) {
    return decode(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

DesignFile DesignFile::decode(std::string_view bytes) {
    if (bytes.empty()) {
        fail(kDesignFileEmpty);
    }
    if (bytes.size() > kMaxDesignFileBytes) {
        fail(kDesignFileTooLarge);
    }
    if (!text::isValidUtf8(bytes)) {
        fail(kDesignFileNotUtf8);
    }
    if (!text::jsonNestingWithin(bytes, kMaxDesignJsonDepth)) {
        fail(kDesignFileNotJson);
    }
    Json json = Json::parse(bytes, nullptr, false);
    if (json.is_discarded()) {
        fail(kDesignFileNotJson);
    }
    return fromJson(json);
}

DesignFile DesignFile::fromJson(const nlohmann::ordered_json& json) {
    if (!json.is_object()) {
        fail(kDesignFileNotObject);
    }
    const Json* format = member(json, "format");
    if (format == nullptr || !format->is_string() || format->get_ref<const std::string&>() != kDesignFormatName) {
        fail(kDesignFileNotQuorvel);
    }
    const Json* version = member(json, "formatVersion");
    if (version == nullptr || !integerWithin(*version, 1, std::numeric_limits<std::int64_t>::max())) {
        fail(kDesignFileNoVersion);
    }
    const Json* design = member(json, "design");
    if (design == nullptr || !design->is_object()) {
        fail(kDesignFileNoDesign);
    }
    const Json* schemaVersion = member(*design, "schemaVersion");
    if (schemaVersion == nullptr || !schemaVersion->is_number_integer()) {
        fail(kDesignFileNoDesign);
    }

    std::vector<DesignFileAsset> assets;
    if (const Json* list = member(json, "assets")) {
        if (!list->is_array() || list->size() > kMaxDesignAssets) {
            fail(kDesignFileBadAssetList);
        }
        std::unordered_set<std::string> taken;
        for (const Json& entry : *list) {
            DesignFileAsset asset = readAsset(entry);
            if (taken.insert(asset.sha256).second) {
                assets.push_back(std::move(asset));
            }
        }
    }
    return DesignFile(*design, std::move(assets), version->get<std::int64_t>());
}

nlohmann::ordered_json DesignFile::toJson() const {
    Json json = Json::object();
    json["format"] = kDesignFormatName;
    json["formatVersion"] = formatVersion_;
    json["design"] = design_;
    if (!assets_.empty()) {
        Json list = Json::array();
        for (const DesignFileAsset& asset : assets_) {
            list.push_back(asset.toJson());
        }
        json["assets"] = std::move(list);
    }
    return json;
}

std::vector<std::uint8_t> DesignFile::encode() const {
    const std::string text = toJson().dump(-1, ' ', false, Json::error_handler_t::replace);
    return std::vector<std::uint8_t>(text.begin(), text.end());
}

std::optional<std::string> designFileProblem(std::span<const std::uint8_t> bytes) {
    try {
        DesignFile::decode(bytes);
    } catch (const DesignFileFormatException& e) {
        return e.message();
    }
    return std::nullopt;
}

}  // namespace quorvel::design_format
