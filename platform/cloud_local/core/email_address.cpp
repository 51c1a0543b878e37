#include "cloud_local/core/email_address.h"

#include "text/ascii_case.h"

namespace quorvel::cloud_local {

namespace {

bool isAsciiSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

}  // namespace

std::string normalizedEmail(std::string_view email) {
    while (!email.empty() && isAsciiSpace(email.front())) {
        email.remove_prefix(1);
    }
    while (!email.empty() && isAsciiSpace(email.back())) {
        email.remove_suffix(1);
    }
    return text::asciiLower(email);
}

}  // namespace quorvel::cloud_local
