// The check-out lock of library documents: who may set, renew, release or break it.
#include "cloud_local/rules/library_rule_set.h"

#include <array>
#include <string>

namespace quorvel::cloud_local::library_rules {

namespace {

constexpr std::string_view kHolderField = "checkedOutBy";
constexpr std::array<std::string_view, 4> kLockFields{"checkedOutBy", "checkedOutByName", "checkedOutByEmail",
                                                      "checkedOutAt"};

// The holder's user id; empty when nobody holds the lock (absent, null or not text).
std::string holderOf(const cloud::CloudMap* data) {
    const std::string* holder = textOf(fieldOf(data, kHolderField));
    return holder == nullptr ? std::string() : *holder;
}

bool lockUnchanged(const cloud::CloudMap* before, const cloud::CloudMap* after) {
    for (const std::string_view field : kLockFields) {
        if (!fieldUnchanged(before, after, field)) {
            return false;
        }
    }
    return true;
}

// A released lock leaves none of its fields behind (null counts as none).
bool lockCleared(const cloud::CloudMap* data) {
    for (const std::string_view field : kLockFields) {
        const cloud::CloudValue* value = fieldOf(data, field);
        if (value != nullptr && !value->isNull()) {
            return false;
        }
    }
    return true;
}

bool lockChangeAllowed(const RuleContext& context) {
    const cloud::CloudMap* existing = context.existing();
    const cloud::CloudMap* incoming = context.incoming();
    const std::string after = holderOf(incoming);
    if (existing == nullptr) {
        // A new document may only name its creator as the holder.
        return after.empty() || after == context.uid();
    }
    if (lockUnchanged(existing, incoming)) {
        return true;
    }
    const std::string before = holderOf(existing);
    if (after.empty()) {
        if (!lockCleared(incoming)) {
            return false;
        }
        // Check-in by the holder; the owner breaks anybody's lock.
        return before.empty() || before == context.uid() || textEquals(existing, "userId", context.uid());
    }
    // Taking a free lock or renewing one's own; never in another user's name.
    return after == context.uid() && (before.empty() || before == context.uid());
}

}  // namespace

bool checkoutLockRule(const RuleContext& context) {
    if ((context.kind() == AccessKind::create || context.kind() == AccessKind::update) && !lockChangeAllowed(context)) {
        return false;
    }
    return documentRule(context);
}

}  // namespace quorvel::cloud_local::library_rules
