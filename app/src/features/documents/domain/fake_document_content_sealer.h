#pragma once

// Test support: a sealer without a cipher. Sealed texts read "v1.<text>" so tests can see what was
// sealed; the key can be loaded and unloaded between calls. Link quorvel_core_document_keys for
// DocumentKeysUnavailable.

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "core/document_keys/document_keys_unavailable.h"
#include "features/documents/domain/document_content_sealer.h"
#include "shared/errors/document_decryption_failure.h"

namespace quorvel::documents {

class FakeDocumentContentSealer final : public DocumentContentSealer {
public:
    static constexpr std::string_view kPrefix = "v1.";

    explicit FakeDocumentContentSealer(bool keyLoaded = true) : keyLoaded_(keyLoaded) {}

    void setKeyLoaded(bool loaded) { keyLoaded_ = loaded; }
    // A sealed text that open() refuses, as a wrong key would.
    static std::string unopenable() { return std::string(kPrefix) + "!"; }

    bool isSealed(std::string_view text) const override { return text.starts_with(kPrefix); }
    bool hasKey() const override { return keyLoaded_; }

    std::string seal(std::string_view text) const override {
        requireKey();
        ++sealCalls;
        return std::string(kPrefix) + std::string(text);
    }

    nlohmann::json sealJson(const nlohmann::json& value) const override {
        requireKey();
        if (value.is_null()) {
            return value;
        }
        return seal(value.is_string() ? value.get<std::string>() : value.dump());
    }

    std::string open(std::string_view sealed) const override {
        ++openCalls;
        if (sealed == unopenable()) {
            throw DocumentDecryptionFailure("malformed ciphertext");
        }
        return std::string(sealed.substr(kPrefix.size()));
    }

    nlohmann::json openJson(const nlohmann::json& sealed) const override {
        const std::string plain = open(sealed.get<std::string>());
        if (plain.empty()) {
            return nullptr;
        }
        const auto parsed = nlohmann::json::parse(plain, nullptr, false);
        return parsed.is_discarded() ? nlohmann::json(plain) : parsed;
    }

    mutable int sealCalls = 0;
    mutable int openCalls = 0;

private:
    void requireKey() const {
        if (!keyLoaded_) {
            throw DocumentKeysUnavailable();
        }
    }

    bool keyLoaded_;
};

}  // namespace quorvel::documents
