#pragma once

#include "core/navigation/app_destination.h"
#include "core/navigation/destination_locale_terms.h"
#include "core/navigation/destination_match.h"

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel::navigation {

using DestinationFilter = std::function<bool(const AppDestination&)>;
// A destination's title in a language (the UI text translation of its English title).
using DestinationTitleFunction = std::function<std::string(const AppDestination&, std::string_view language)>;

// Reads a typed or spoken request in any of the vocabulary's languages and says what it asks for
// in terms of the destination table. Deterministic and local: the request's words are matched
// against each navigable destination's English title and keywords, its translated titles and the
// aliases of every language.
//
// The term tables are built on first use and kept; building is guarded, so the shared instance
// may be used from any thread, though callers normally stay on the UI thread.
class DestinationMatcher {
public:
    // Weights of the term sources.
    static constexpr double kTitleWeight = 2.0;
    static constexpr double kKeywordWeight = 0.5;
    static constexpr double kTranslatedTitleWeight = 1.0;
    static constexpr double kMainAliasWeight = 2.0;
    static constexpr double kAliasWeight = 0.5;

    // The table and the vocabulary are borrowed and must outlive the matcher.
    DestinationMatcher(std::span<const AppDestination> destinations, std::span<const DestinationLocaleTerms> locales,
                       DestinationTitleFunction title);
    ~DestinationMatcher();
    DestinationMatcher(const DestinationMatcher&) = delete;
    DestinationMatcher& operator=(const DestinationMatcher&) = delete;

    // The one matcher of the application, over the destination table and the 14 vocabulary rows,
    // with titles from `destinationTitle`. Process-wide, built on first use.
    static DestinationMatcher& instance();

    NavigationReading read(std::string_view request) const;
    // Matches with a score above 0, best first; equal scores keep table order.
    std::vector<DestinationMatch> rank(std::string_view query, const DestinationFilter& filter) const;
    std::optional<ParsedNavigation> parse(std::string_view request, const DestinationFilter& filter) const;

    // Whether some word of the text, trimmed by the token rule, is in no destination term.
    bool hasUnknownWord(std::string_view text) const;
    // Whether the text is exactly the key of some term.
    bool isTermKey(std::string_view text) const;

private:
    struct Tables;
    const Tables& tables() const;

    std::span<const AppDestination> destinations_;
    std::span<const DestinationLocaleTerms> locales_;
    DestinationTitleFunction title_;
    mutable std::once_flag built_;
    mutable std::unique_ptr<Tables> tables_;
};

}  // namespace quorvel::navigation
