#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace quorvel::search {

// What happened to a document, as a library search names it ("signed by", "sent", ...).
enum class QueryActionIntent { signed_, created, sent, received };

inline constexpr std::array kAllQueryActionIntents{QueryActionIntent::signed_, QueryActionIntent::created,
                                                   QueryActionIntent::sent, QueryActionIntent::received};

// "signed", "created", "sent", "received": the stored and JSON name.
std::string_view queryActionIntentName(QueryActionIntent intent);
// The member of exactly that name, else nothing.
std::optional<QueryActionIntent> queryActionIntentNamed(std::string_view name);
// The filter chip: "Signed", "Created", "Sent", "Received".
std::string_view queryActionIntentLabel(QueryActionIntent intent);
// "QueryActionIntent.signed", for logs.
std::string_view toString(QueryActionIntent intent);

}  // namespace quorvel::search
