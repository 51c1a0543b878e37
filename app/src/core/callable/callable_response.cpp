#include "core/callable/callable_response.h"

#include <stdexcept>
#include <utility>

#include "cloud/backend_failure.h"
#include "text/ascii_case.h"
#include "text/json_nesting.h"

namespace quorvel::callable {

namespace {

using nlohmann::json;

// The text form of a field: a string as it is, anything else as JSON text.
std::optional<std::string> textOf(const json& object, const char* key) {
    const auto found = object.find(key);
    if (found == object.end() || found->is_null()) {
        return std::nullopt;
    }
    if (found->is_string()) {
        return found->get<std::string>();
    }
    return found->dump();
}

json decodeBody(const std::string& body) {
    if (body.empty()) {
        return nullptr;
    }
    if (!text::jsonNestingWithin(body, kMaxCallableResponseNesting)) {
        throw cloud::CallableFailure("internal", std::string(kInvalidJsonMessage),
                                     "nested deeper than " + std::to_string(kMaxCallableResponseNesting) + " levels");
    }
    try {
        return json::parse(body);
    } catch (const json::exception& error) {
        // Also a number out of range ("1e400"), which the parser reports as out_of_range.
        throw cloud::CallableFailure("internal", std::string(kInvalidJsonMessage), error.what());
    }
}

}  // namespace

std::string normalizeCallableCode(std::optional<std::string_view> status) {
    if (!status || status->empty()) {
        return "unknown";
    }
    std::string code = text::asciiLower(*status);
    for (char& c : code) {
        if (c == '_') {
            c = '-';
        }
    }
    return code;
}

json decodeCallableResponse(const LinuxCallableResponse& response) {
    json decoded = decodeBody(response.body);
    if (decoded.is_object()) {
        if (const auto error = decoded.find("error"); error != decoded.end() && error->is_object()) {
            const std::optional<std::string> status = textOf(*error, "status");
            const std::optional<std::string> message = textOf(*error, "message");
            const auto details = error->find("details");
            throw cloud::CallableFailure(normalizeCallableCode(status),
                                         message.value_or(std::string(kDefaultFailureMessage)),
                                         details != error->end() ? *details : json(nullptr));
        }
        if (const auto data = decoded.find("data"); data != decoded.end()) {
            return *data;
        }
        if (const auto result = decoded.find("result"); result != decoded.end()) {
            return *result;
        }
    }
    throw cloud::CallableFailure(response.statusCode >= 500 ? "internal" : "unknown",
                                 std::string(kInvalidResponseMessage), std::move(decoded));
}

}  // namespace quorvel::callable
