#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "features/documents/domain/document_date_time.h"
#include "features/documents/domain/document_type.h"

namespace quorvel::search {

enum class DocumentSearchMode { keyword, semantic, hybrid, naturalLanguage };
enum class DocumentSearchSort { relevance, newest, oldest, amountHighToLow, amountLowToHigh, dueSoonest };

// The stored names ("naturalLanguage", "amountHighToLow", ...) and back; unknown names give none.
std::string_view documentSearchModeName(DocumentSearchMode mode);
std::optional<DocumentSearchMode> documentSearchModeNamed(std::string_view name);
std::string_view documentSearchSortName(DocumentSearchSort sort);
std::optional<DocumentSearchSort> documentSearchSortNamed(std::string_view name);

// The filters of a saved search. Read leniently: a value of the wrong kind is left out.
struct DocumentSearchFilters {
    std::optional<std::string> ownerId{};
    std::optional<std::string> folderId{};
    std::vector<documents::DocumentType> types{};
    std::vector<std::string> tags{};
    std::vector<documents::DocumentStatus> statuses{};
    std::optional<documents::DocumentDateTime> createdFrom{};
    std::optional<documents::DocumentDateTime> createdTo{};
    std::optional<double> amountMin{};
    std::optional<double> amountMax{};
    std::optional<std::string> signerId{};
    std::optional<std::string> customerId{};
    std::optional<documents::DocumentDateTime> dueFrom{};
    std::optional<documents::DocumentDateTime> dueTo{};

    // No filter at all.
    static const DocumentSearchFilters& empty();

    // Every key, in field order; absent values as null, dates as ISO-8601 text.
    nlohmann::ordered_json toJson() const;
    // Never throws; anything that is not an object gives the empty filters.
    static DocumentSearchFilters fromJson(const nlohmann::json& json);

    friend bool operator==(const DocumentSearchFilters&, const DocumentSearchFilters&) = default;
};

// One search as the search screen keeps it among its saved searches.
struct DocumentSearchQuery {
    std::string rawQuery{};
    DocumentSearchMode mode = DocumentSearchMode::hybrid;
    DocumentSearchFilters filters{};
    DocumentSearchSort sort = DocumentSearchSort::relevance;
    std::optional<documents::DocumentDateTime> createdAt{};

    // "rawQuery", "mode", "filters", "sort", "createdAt" in this order.
    nlohmann::ordered_json toJson() const;
    // Never throws: a missing or unreadable field takes its default.
    static DocumentSearchQuery fromJson(const nlohmann::json& json);

    friend bool operator==(const DocumentSearchQuery&, const DocumentSearchQuery&) = default;
};

}  // namespace quorvel::search
