#include "core/design_format/design_file_asset.h"

namespace quorvel::design_format {

nlohmann::ordered_json DesignFileAsset::toJson() const {
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    json["sha256"] = sha256;
    json["contentType"] = contentType;
    json["size"] = size;
    return json;
}

}  // namespace quorvel::design_format
