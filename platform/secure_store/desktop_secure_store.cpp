#include "secure_store/desktop_secure_store.h"

#include <sys/stat.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <exception>
#include <span>
#include <utility>
#include <vector>

#include "secure_store/aes_gcm.h"
#include "secure_store/secure_store_error.h"
#include "secure_store/store_directory.h"
#include "secure_store/store_entries_file.h"
#include "secure_store/store_key_file.h"

namespace quorvel::secure_store {

namespace {

// Prefix of the associated data, so that the store's values can never pass for another
// format's sealed bytes under the same key.
constexpr std::string_view kAssociatedPrefix = "quorvel secure store v1\n";

std::span<const std::uint8_t> bytesOf(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

std::string associatedDataFor(const std::string& name) { return std::string(kAssociatedPrefix) + name; }

std::string toHex(std::span<const std::uint8_t> bytes) {
    static constexpr std::string_view kDigits = "0123456789abcdef";
    std::string text;
    text.reserve(bytes.size() * 2);
    for (const std::uint8_t byte : bytes) {
        text.push_back(kDigits[byte >> 4]);
        text.push_back(kDigits[byte & 0x0F]);
    }
    return text;
}

int hexValue(char c) { return c <= '9' ? c - '0' : c - 'a' + 10; }

// `text` is lower-case hexadecimal of even length (checked when the file was parsed).
std::vector<std::uint8_t> fromHex(std::string_view text) {
    std::vector<std::uint8_t> bytes(text.size() / 2);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        bytes[i] = static_cast<std::uint8_t>(hexValue(text[2 * i]) * 16 + hexValue(text[2 * i + 1]));
    }
    return bytes;
}

// nonce + ciphertext + tag, in hexadecimal.
std::string sealValue(const SecretBytes& key, const std::string& name, std::string_view value) {
    std::array<std::uint8_t, kAesGcmNonceBytes> nonce{};
    fillRandom(nonce);
    const std::vector<std::uint8_t> sealed = aesGcmSeal(key.span(), nonce, bytesOf(value), bytesOf(associatedDataFor(name)));
    std::vector<std::uint8_t> stored(nonce.begin(), nonce.end());
    stored.insert(stored.end(), sealed.begin(), sealed.end());
    return toHex(stored);
}

std::string openValue(const SecretBytes& key, const std::string& name, std::string_view storedHex) {
    const std::vector<std::uint8_t> stored = fromHex(storedHex);
    if (stored.size() < kAesGcmNonceBytes + kAesGcmTagBytes) {
        throw SecureStoreError("an entry of the store is damaged");
    }
    const auto nonce = std::span<const std::uint8_t>(stored).first(kAesGcmNonceBytes);
    const auto sealed = std::span<const std::uint8_t>(stored).subspan(kAesGcmNonceBytes);
    auto plain = aesGcmOpen(key.span(), nonce, sealed, bytesOf(associatedDataFor(name)));
    if (!plain) {
        throw SecureStoreError("an entry of the store did not pass its check (altered, or sealed under another key)");
    }
    return std::string(reinterpret_cast<const char*>(plain->data()), plain->size());
}

void requireName(const std::string& key) {
    if (key.empty()) {
        throw SecureStoreError("an entry name must not be empty");
    }
}

bool directoryExists(const std::filesystem::path& directory) {
    struct stat info {};
    return ::stat(directory.c_str(), &info) == 0;
}

template <class T, class F>
Future<T> answer(Scheduler& scheduler, F&& perform) {
    Promise<T> promise(scheduler);
    try {
        if constexpr (std::is_void_v<T>) {
            perform();
            promise.setValue();
        } else {
            promise.setValue(perform());
        }
    } catch (...) {
        promise.setException(std::current_exception());
    }
    return promise.future();
}

}  // namespace

DesktopSecureStore::DesktopSecureStore(Scheduler& scheduler, std::filesystem::path directory,
                                       SecureStoreOptions options)
    : scheduler_(scheduler), directory_(std::move(directory)), options_(options) {}

std::optional<std::string> DesktopSecureStore::readNow(const std::string& key) const {
    requireName(key);
    const StoreEntries entries = readStoreEntries(directory_);
    const auto found = entries.find(key);
    if (found == entries.end()) {
        return std::nullopt;
    }
    return openValue(StoreKeyFile::load(directory_), key, found->second);
}

void DesktopSecureStore::writeNow(const std::string& key, const std::string& value) const {
    requireName(key);
    preparePrivateDirectory(directory_);
    const DirectoryLock lock(directory_);
    const SecretBytes storeKey = StoreKeyFile::loadOrCreate(directory_);
    StoreEntries entries = readStoreEntries(directory_);
    entries[key] = sealValue(storeKey, key, value);
    writeStoreEntries(directory_, entries);
}

void DesktopSecureStore::removeNow(const std::string& key) const {
    requireName(key);
    if (!directoryExists(directory_)) {
        return;
    }
    const DirectoryLock lock(directory_);
    StoreEntries entries = readStoreEntries(directory_);
    if (entries.erase(key) == 0) {
        return;
    }
    writeStoreEntries(directory_, entries);
}

bool DesktopSecureStore::containsNow(const std::string& key) const {
    requireName(key);
    return readStoreEntries(directory_).contains(key);
}

Future<std::optional<std::string>> DesktopSecureStore::read(const std::string& key) {
    return answer<std::optional<std::string>>(scheduler_, [&] { return readNow(key); });
}

Future<void> DesktopSecureStore::write(const std::string& key, std::string value) {
    auto result = answer<void>(scheduler_, [&] { writeNow(key, value); });
    wipe(std::span<char>(value));
    return result;
}

Future<void> DesktopSecureStore::remove(const std::string& key) {
    return answer<void>(scheduler_, [&] { removeNow(key); });
}

Future<bool> DesktopSecureStore::containsKey(const std::string& key) {
    return answer<bool>(scheduler_, [&] { return containsNow(key); });
}

}  // namespace quorvel::secure_store
