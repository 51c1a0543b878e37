// Arbitrary bytes as the typed JSON of a cloud value and as a dotted field path. None may
// crash, and what is accepted writes back to a form that reads back to the same value or path.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include <nlohmann/json.hpp>

#include "cloud/backend_failure.h"
#include "cloud/cloud_value.h"
#include "cloud/field_path.h"

namespace {

void check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace quorvel::cloud;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        const FieldPath path = FieldPath::parse(text);
        check(FieldPath::parse(path.toString()) == path);
    } catch (const DatabaseFailure&) {
    }
    const auto json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded()) {
        return 0;
    }
    try {
        const CloudValue value = cloudValueFromJson(json);
        check(cloudValueFromJson(toJson(value)) == value);
        check(compareCloudValues(value, value) == 0 || value.containsSentinel());
    } catch (const DatabaseFailure&) {
    }
    return 0;
}
