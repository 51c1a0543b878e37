#include "features/search/data/query_action_intent.h"

namespace quorvel::search {

std::string_view queryActionIntentName(QueryActionIntent intent) {
    switch (intent) {
        case QueryActionIntent::signed_: return "signed";
        case QueryActionIntent::created: return "created";
        case QueryActionIntent::sent: return "sent";
        case QueryActionIntent::received: return "received";
    }
    return "signed";
}

std::optional<QueryActionIntent> queryActionIntentNamed(std::string_view name) {
    for (const QueryActionIntent intent : kAllQueryActionIntents) {
        if (queryActionIntentName(intent) == name) {
            return intent;
        }
    }
    return std::nullopt;
}

std::string_view queryActionIntentLabel(QueryActionIntent intent) {
    switch (intent) {
        case QueryActionIntent::signed_: return "Signed";
        case QueryActionIntent::created: return "Created";
        case QueryActionIntent::sent: return "Sent";
        case QueryActionIntent::received: return "Received";
    }
    return "Signed";
}

std::string_view toString(QueryActionIntent intent) {
    switch (intent) {
        case QueryActionIntent::signed_: return "QueryActionIntent.signed";
        case QueryActionIntent::created: return "QueryActionIntent.created";
        case QueryActionIntent::sent: return "QueryActionIntent.sent";
        case QueryActionIntent::received: return "QueryActionIntent.received";
    }
    return "QueryActionIntent.signed";
}

}  // namespace quorvel::search
