#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace quorvel::documents {

// The server's answer for one document of a permanent deletion.
enum class PermanentDeleteStatus { deleted, notFound, refused, failed };

// One document's entry in the answer of "permanentlyDeleteDocuments": the status and, for a
// refusal, why ("personal_hold", "organization_hold", "retention", "not_in_trash"...).
struct PermanentDeleteResult {
    PermanentDeleteStatus status = PermanentDeleteStatus::failed;
    std::optional<std::string> reason{};

    // The answer's entries by document id. Entries without a non-empty text "documentId" are
    // skipped; an answer that is not a map or has no "results" list gives nothing. Never throws.
    static std::map<std::string, PermanentDeleteResult> parse(const nlohmann::json& answer);
    // The sentence for a document the server did not delete, naming `title` in double quotes.
    static std::string messageFor(const PermanentDeleteResult& result, std::string_view title);

    friend bool operator==(const PermanentDeleteResult&, const PermanentDeleteResult&) = default;
};

// The status as the server writes it ("deleted", "not_found", "refused", "failed").
std::string_view permanentDeleteStatusName(PermanentDeleteStatus status);

}  // namespace quorvel::documents
