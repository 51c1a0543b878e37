// Arbitrary bytes as a stored date-time, as a device JSON record of a document and as a cloud
// record (typed JSON) of a document and of its server state. None may crash; what is accepted
// writes back to a form that reads back to the same value.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "cloud/backend_failure.h"
#include "cloud/cloud_value.h"
#include "features/documents/domain/document.h"
#include "features/documents/domain/document_server_state.h"
#include "shared/errors/document_decryption_failure.h"

namespace {

using namespace quorvel::documents;

void check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

const quorvel::FixedOffsetTimeZone kZone(std::chrono::hours(3));

// No key is ever loaded: owner reads of sealed values fail, shared reads drop them.
class KeylessSealer final : public DocumentContentSealer {
public:
    bool isSealed(std::string_view text) const override { return text.starts_with("v1."); }
    bool hasKey() const override { return false; }
    std::string seal(std::string_view) const override { throw std::logic_error("no key"); }
    nlohmann::json sealJson(const nlohmann::json&) const override { throw std::logic_error("no key"); }
    std::string open(std::string_view) const override { throw std::logic_error("no key"); }
    nlohmann::json openJson(const nlohmann::json&) const override { throw std::logic_error("no key"); }
};

bool comparable(const Document& document) {
    return !document.autoProcessConfidence || !std::isnan(*document.autoProcessConfidence);
}

void checkJsonRoundTrip(const Document& document) {
    if (comparable(document)) {
        check(Document::fromJson(document.toJson(), kZone) == document);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    if (const auto time = parseDocumentDateTime(text, kZone)) {
        check(parseDocumentDateTime(formatDocumentDateTime(*time), kZone) == time);
    }

    const auto json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded()) {
        return 0;
    }
    try {
        checkJsonRoundTrip(Document::fromJson(json, kZone));
    } catch (const DocumentFormatError&) {
    }

    try {
        const quorvel::cloud::CloudValue value = quorvel::cloud::cloudValueFromJson(json);
        const auto* map = value.tryAs<quorvel::cloud::CloudMap>();
        if (map == nullptr) {
            return 0;
        }
        const KeylessSealer sealer;
        const DocumentDateTime now{std::chrono::microseconds(1'700'000'000'000'000)};
        for (const bool openSealed : {true, false}) {
            try {
                checkJsonRoundTrip(Document::fromData("fuzz", *map, sealer, now, openSealed));
            } catch (const DocumentFormatError&) {
            } catch (const quorvel::DocumentDecryptionFailure&) {
                check(openSealed);
            }
        }
        (void)DocumentServerState::fromData(map, kZone);
    } catch (const quorvel::cloud::DatabaseFailure&) {
    }
    return 0;
}
