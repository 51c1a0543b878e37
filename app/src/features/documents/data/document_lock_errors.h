#pragma once

// What the screens learn of a document's check-out lock: its live status, the two refusals that
// carry their own words, and the kind of notice a lock error deserves.

#include <exception>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace quorvel::documents {

inline constexpr std::string_view kCheckoutSignedOutMessage = "User not authenticated";
inline constexpr std::string_view kCheckoutRecordMissingMessage =
    "This document no longer exists, so its lock cannot change.";
inline constexpr std::string_view kCheckoutNotOwnerMessage = "Only the document's owner can break its lock.";
inline constexpr std::string_view kCheckoutConflictPrefix = "Document is checked out by ";
inline constexpr std::string_view kCheckoutUnknownHolder = "Unknown";
inline constexpr std::string_view kCheckoutUnavailableMessage =
    "Check out and check in need a connection. Your other changes are saved on this device.";

// Who holds a document's lock, as its record names them.
struct CheckoutStatus {
    std::string userId;
    std::optional<std::string> name;
    std::optional<std::string> email;

    friend bool operator==(const CheckoutStatus&, const CheckoutStatus&) = default;
};

// Another user holds the lock. Text: the prefix and the holder's name, else e-mail, else "Unknown".
class CheckoutConflictException : public std::runtime_error {
public:
    CheckoutConflictException(std::optional<std::string> holderEmail, std::optional<std::string> holderName);

    const std::optional<std::string>& holderEmail() const noexcept { return holderEmail_; }
    const std::optional<std::string>& holderName() const noexcept { return holderName_; }

private:
    std::optional<std::string> holderEmail_;
    std::optional<std::string> holderName_;
};

// The lock could not change for want of a connection (or within the time allowed).
class CheckoutUnavailableException : public std::runtime_error {
public:
    CheckoutUnavailableException();
};

// A lock refusal in words of its own (not signed in, record missing, not the owner).
class CheckoutRefusedException : public std::runtime_error {
public:
    explicit CheckoutRefusedException(std::string_view message) : std::runtime_error(std::string(message)) {}
};

enum class CheckoutLockFailure { offline, refused, unknown };

// Database codes "unavailable"/"deadline-exceeded", time-outs and CheckoutUnavailableException
// are offline; "permission-denied", "unauthenticated" and "not-found" refused; anything else
// unknown while online and offline while not.
CheckoutLockFailure classifyCheckoutLockError(const std::exception_ptr& error, bool online);

}  // namespace quorvel::documents
