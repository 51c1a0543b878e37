#pragma once

namespace quorvel {

// When an entry in an Apple keychain may be read.
enum class KeychainAccessibility {
    // After the device's first unlock since start, and only on this device: never synced to
    // other devices nor restored from a backup onto another one.
    firstUnlockThisDevice,
};

// The one configuration of the device's secret store, used for every secret the app keeps on
// the device (document keys, digital identity material, vault PIN data, guest-session and
// drive-upload secrets). Every handle opened with it reads and writes the same store.
struct SecureStoreOptions {
    KeychainAccessibility keychainAccessibility = KeychainAccessibility::firstUnlockThisDevice;
    // Windows and Linux: the storage plugin's own default store (the platform's credential
    // store).
    bool usePlatformDefaultStorage = true;
    // Never fall back to an unencrypted file when the platform's store is missing; the storage
    // adapter fails instead.
    bool allowPlaintextFallback = false;

    friend bool operator==(const SecureStoreOptions&, const SecureStoreOptions&) = default;
};

// The settings every secure storage handle is opened with; the same on every call.
SecureStoreOptions secureStoreOptions();

}  // namespace quorvel
