#include "core/text/date_query.h"

#include "core/text/date_lexicon.h"
#include "core/text/query_fold.h"
#include "regex/utf16.h"

namespace quorvel::text {

namespace {

std::string span(const DateHit& hit) {
    return " [" + std::to_string(hit.start) + "," + std::to_string(hit.end) + ")";
}

struct Describe {
    std::string operator()(const YearHit& hit) const { return "YearHit " + std::to_string(hit.year) + span(hit); }
    std::string operator()(const MonthHit& hit) const {
        std::string text = "MonthHit " + std::to_string(hit.month);
        if (hit.year) {
            text += '/';
            text += std::to_string(*hit.year);
        }
        return text + span(hit);
    }
    std::string operator()(const RangeHit& hit) const {
        return "RangeHit " + std::to_string(hit.firstYear) + "-" + std::to_string(hit.lastYear) + span(hit);
    }
    std::string operator()(const RelativeHit& hit) const {
        return "RelativeHit " + std::string(toString(hit.date)) + span(hit);
    }
    std::string operator()(const RollingHit& hit) const {
        return "RollingHit " + std::to_string(hit.count) + " " + std::string(toString(hit.unit)) + span(hit);
    }
    std::string operator()(const PrepHit& hit) const {
        return "PrepHit " + std::string(toString(hit.preposition)) + span(hit);
    }
};

}  // namespace

std::vector<FoundDateHit> findDateHits(std::string_view query) {
    const std::u16string raw = regex::toUtf16(query);
    const std::u16string folded = foldQueryText(raw);
    std::vector<FoundDateHit> found;
    for (const DateLexicon* lexicon : DateLexicon::forText(std::u16string_view(raw))) {
        const std::string& code = lexicon->languageCode();
        const auto addMention = [&](const auto& hit) {
            found.push_back({code, hit});
            if (const auto preposition = lexicon->prepositionAround(folded, hit.start, hit.end)) {
                found.push_back({code, *preposition});
            }
        };
        const auto addAll = [&](const auto& hits) {
            for (const auto& hit : hits) {
                found.push_back({code, hit});
            }
        };
        for (const YearHit& hit : lexicon->years(folded)) {
            addMention(hit);
        }
        for (const MonthHit& hit : lexicon->months(folded)) {
            addMention(hit);
        }
        for (const RangeHit& hit : lexicon->ranges(folded)) {
            addMention(hit);
        }
        addAll(lexicon->relative(folded));
        addAll(lexicon->lastN(folded));
        addAll(lexicon->nextN(folded));
        addAll(lexicon->withinN(folded));
        addAll(lexicon->agoN(folded));
        addAll(lexicon->olderThan(folded));
    }
    return found;
}

std::string describeDateHit(const AnyDateHit& hit) {
    return std::visit(Describe{}, hit);
}

std::string describeDateHits(std::string_view query) {
    std::string line;
    for (const FoundDateHit& found : findDateHits(query)) {
        if (!line.empty()) {
            line += "; ";
        }
        line += found.languageCode + ": " + describeDateHit(found.hit);
    }
    return line.empty() ? "none" : line;
}

}  // namespace quorvel::text
