#pragma once

// The converters that give a raw policy value its meaning. Each gives none for a value it
// does not accept; the policy then lists the value's name as invalid.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/policy/policy_value.h"
#include "core/policy/telemetry_level.h"
#include "core/policy/update_channel.h"

namespace quorvel::policy {

// Longest sign-in domain, in characters.
inline constexpr std::size_t kMaxPolicyDomainLength = 253;

// A boolean as it is; the integer 1 or 0; or the text "true", "1", "yes", "on" or "false", "0",
// "no", "off" (trimmed, any case).
std::optional<bool> parsePolicyBool(const PolicyValue& value);

// The integer 0, 1 or 2, or a level's name (trimmed, any case).
std::optional<TelemetryLevel> parsePolicyTelemetryLevel(const PolicyValue& value);

// The text "stable" or "beta" (trimmed, any case).
std::optional<UpdateChannel> parsePolicyUpdateChannel(const PolicyValue& value);

// The allowed sign-in domains: a list of texts, or one text whose domains are separated by runs
// of ",", ";", line feeds and carriage returns. Each domain is trimmed and lower-cased and loses
// one leading "@"; duplicates are dropped, first occurrence keeping its place. An empty piece of
// a text is skipped, while an empty list entry spoils the value; so does any entry that is not a
// text or not a domain (isPolicyDomain), and a result without domains.
std::optional<std::vector<std::string>> parsePolicyDomains(const PolicyValue& value);

// A lower-case host name of at least two labels: at most 253 characters; labels of 1 to 63
// letters, digits and inner hyphens; the last label 2 to 63 letters. The same language as
// ^(?=.{1,253}$)(?:[a-z0-9](?:[a-z0-9-]{0,61}[a-z0-9])?\.)+[a-z]{2,63}$
bool isPolicyDomain(std::string_view text);

// Trimmed (Unicode white space) and lower-cased (A to Z only). Policy names and words compare
// in this form.
std::string policyFold(std::string_view text);

}  // namespace quorvel::policy
