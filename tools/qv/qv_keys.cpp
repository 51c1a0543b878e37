#include "qv_keys.h"

#include <array>
#include <cstdio>
#include <iostream>
#include <optional>
#include <string>

#include "core/document_keys/document_key.h"
#include "core/document_keys/document_text_cipher.h"
#include "secure_store/secret_bytes.h"
#include "shared/errors/document_decryption_failure.h"
#include "text/uri_encoding.h"

namespace {

using Args = std::vector<std::string>;

int keysUsage() {
    std::cerr << "usage: qv keys seal --key HEX TEXT|-\n"
                 "       qv keys open --key HEX SEALED|-\n"
                 "       qv keys blind --key HEX WORD\n"
                 "HEX: the 32-byte key as 64 hexadecimal digits. \"-\" reads standard input; seal takes it\n"
                 "byte for byte, open drops trailing white space.\n";
    return 2;
}

std::string readStdin() {
    std::string text;
    std::array<char, 4096> buffer{};
    std::size_t n = 0;
    while ((n = std::fread(buffer.data(), 1, buffer.size(), stdin)) > 0) {
        text.append(buffer.data(), n);
    }
    return text;
}

// The key of 64 hexadecimal digits; the message never repeats what was given.
std::optional<quorvel::DocumentKey> parseKey(const std::string& hex) {
    if (hex.size() != 2 * quorvel::DocumentKey::kBytes) {
        return std::nullopt;
    }
    quorvel::secure_store::SecretBytes bytes(quorvel::DocumentKey::kBytes);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const int high = quorvel::text::hexDigitValue(hex[2 * i]);
        const int low = quorvel::text::hexDigitValue(hex[2 * i + 1]);
        if (high < 0 || low < 0) {
            return std::nullopt;
        }
        bytes.data()[i] = static_cast<std::uint8_t>(high * 16 + low);
    }
    return quorvel::DocumentKey::fromBytes(bytes.span());
}

}  // namespace

int qvKeys(const Args& args) {
    // keys <command> --key HEX <text>
    if (args.size() != 5 || args[2] != "--key") {
        return keysUsage();
    }
    const std::string& command = args[1];
    const auto key = parseKey(args[3]);
    if (!key) {
        std::cerr << "qv keys: --key must be 64 hexadecimal digits (32 bytes)\n";
        return 2;
    }
    std::string text = args[4] == "-" ? readStdin() : args[4];
    if (command == "seal") {
        std::cout << quorvel::DocumentTextCipher::encrypt(text, *key) << '\n';
        return 0;
    }
    if (command == "open") {
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ' || text.back() == '\t')) {
            text.pop_back();
        }
        try {
            std::cout << quorvel::DocumentTextCipher::decrypt(text, *key) << '\n';
            return 0;
        } catch (const quorvel::DocumentDecryptionFailure& failure) {
            std::cerr << "qv keys: " << failure.message() << '\n';
            return 1;
        }
    }
    if (command == "blind") {
        const auto token = quorvel::DocumentTextCipher::blindToken(text, *key);
        std::cout << (token ? *token : std::string("none")) << '\n';
        return 0;
    }
    return keysUsage();
}
