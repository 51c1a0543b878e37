// Arbitrary bytes, read as (possibly malformed) UTF-8, through what destinations take from outside:
// a typed or spoken request (folding, reading, parsing), a location (lookups and the platform
// redirect) and a saved tool arrangement (JSON merged into the default tools). Nothing may crash
// or hang, folded text must be tidy, and every answer must be well formed.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <variant>

#include <nlohmann/json.hpp>

#include "core/navigation/destination_availability.h"
#include "core/navigation/destination_matcher.h"
#include "core/navigation/destination_table.h"
#include "core/navigation/fold_for_match.h"
#include "core/navigation/quick_tool.h"

namespace {

// Requests longer than this are not parsed: ranking walks every term and would only slow the run.
constexpr std::size_t kMaxParsedRequest = 512;

void require(bool condition) {
    if (!condition) {
        std::abort();
    }
}

void checkFolded(const std::string& folded) {
    require(folded.empty() || (folded.front() != ' ' && folded.back() != ' '));
    require(folded.find("  ") == std::string::npos);
    for (char c : folded) {
        require(!(c >= 'A' && c <= 'Z'));
    }
}

void checkParsed(const quorvel::navigation::DestinationMatcher& matcher, std::string_view request) {
    using namespace quorvel::navigation;
    const auto parsed = matcher.parse(request, [](const AppDestination& d) { return d.id.size() % 2 == 0; });
    if (!parsed) {
        return;
    }
    checkFolded(intentBase(*parsed).query);
    if (const auto* navigate = std::get_if<NavigateIntent>(&*parsed)) {
        require(navigate->match.destination != nullptr && navigate->match.destination->navigable());
        require(navigate->match.score > 0 && navigate->match.score <= 100);
    } else if (const auto* choose = std::get_if<ChooseIntent>(&*parsed)) {
        require(choose->options.size() >= 2 && choose->options.size() <= 3);
    } else if (const auto* noPlace = std::get_if<NoPlaceIntent>(&*parsed)) {
        require(noPlace->near.size() <= 3);
    } else {
        require(std::get<OpenDocumentIntent>(*parsed).near.size() <= 3);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace quorvel::navigation;
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    checkFolded(foldForMatch(text));
    const DestinationMatcher& matcher = DestinationMatcher::instance();
    const NavigationReading reading = matcher.read(text);
    checkFolded(reading.query);
    if (size <= kMaxParsedRequest) {
        checkParsed(matcher, text);
    }

    if (const AppDestination* row = destinationForLocation(text)) {
        require(row->navigable());
    }
    if (const auto redirect = destinationPlatformRedirect(text, DestinationPlatform::mobile)) {
        require(redirect->starts_with("/not-on-this-device?place="));
    }
    (void)routeOnPlatform(text);

    const nlohmann::json saved = nlohmann::json::parse(text, nullptr, false);
    if (!saved.is_discarded()) {
        try {
            const QuickToolMerge merge = mergeSavedQuickTools(saved, defaultQuickTools());
            require(merge.tools.size() == defaultQuickTools().size());
        } catch (const QuickToolConfigError&) {
            // Values of the wrong type are refused; the caller falls back to the defaults.
        }
    }
    return 0;
}
