#include "features/search/data/semantic_query_parser.h"

#include <exception>
#include <utility>

#include "features/search/data/query_date_rules.h"
#include "features/search/data/query_local_parser.h"
#include "features/search/data/query_text.h"
#include "features/search/data/semantic_query_enrichment.h"
#include "regex/utf16.h"

namespace quorvel::search {
namespace {

std::string describe(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& exception) {
        return exception.what();
    } catch (...) {
        return "unknown error";
    }
}

}  // namespace

SemanticQueryParser::SemanticQueryParser(Scheduler& scheduler, const WallClock& clock, const LocalTimeZone& zone,
                                         SemanticQueryParserOptions options)
    : scheduler_(scheduler), clock_(clock), zone_(zone), options_(std::move(options)) {}

ParsedQuery SemanticQueryParser::parseLocally(std::string_view query) const {
    const std::u16string whole = query_text::utf16(query);
    const std::u16string_view trimmed = query_text::trim(whole);
    if (trimmed.empty()) {
        ParsedQuery::Fields blank;
        blank.rawQuery = std::string(query);
        blank.confidence = 1.0;
        return ParsedQuery(std::move(blank));
    }
    const std::string cut = query_text::utf8(regex::truncateUtf16(trimmed, kMaxQueryUnits));
    return QueryLocalParser::parse(cut, QueryClockReading::at(clock_.now(), zone_));
}

Future<ParsedQuery> SemanticQueryParser::parse(std::string_view query) const {
    const std::u16string whole = query_text::utf16(query);
    if (query_text::trim(whole).empty()) {
        return makeReadyFuture(scheduler_, parseLocally(query));
    }
    const ParsedQuery local = parseLocally(query);
    const QueryAiMode mode = options_.aiMode ? options_.aiMode() : QueryAiMode::on;

    Future<ParsedQuery> onDevice = makeReadyFuture(scheduler_, local);
    if (mode != QueryAiMode::off && wantsEnrichment(local) && options_.onDeviceModel &&
        options_.onDeviceModel->isInitialized()) {
        onDevice = enrichOnDevice(local).recover([this, local](std::exception_ptr error) {
            debug("[SemanticParser] Gemma enrichment failed: " + describe(error));
            return local;
        });
    }
    if (mode != QueryAiMode::on || !options_.cloudModel) {
        return onDevice;
    }
    return onDevice.then([this](const ParsedQuery& current) -> Future<ParsedQuery> {
        if (!wantsEnrichment(current)) {
            return makeReadyFuture(scheduler_, current);
        }
        return enrichInCloud(current).recover([this, current](std::exception_ptr error) {
            debug("[SemanticParser] AI enrichment failed: " + describe(error));
            return current;
        });
    });
}

bool SemanticQueryParser::wantsEnrichment(const ParsedQuery& result) const {
    return !result.hasStructuredFilters() && result.confidence() < kEnrichBelowConfidence;
}

Future<ParsedQuery> SemanticQueryParser::enrichOnDevice(const ParsedQuery& result) const {
    if (!options_.onDeviceModel || !options_.onDeviceModel->isInitialized()) {
        return makeReadyFuture(scheduler_, result);
    }
    return enrichWith(options_.onDeviceModel, result, kOnDeviceMaxTokens, kOnDeviceTimeout,
                      "[SemanticParser] Gemma call failed: ");
}

Future<ParsedQuery> SemanticQueryParser::enrichInCloud(const ParsedQuery& result) const {
    return enrichWith(options_.cloudModel, result, kCloudMaxOutputTokens, kCloudTimeout,
                      "[SemanticParser] Cloud model call failed: ");
}

Future<ParsedQuery> SemanticQueryParser::enrichWith(const std::shared_ptr<SemanticQueryModel>& model,
                                                    const ParsedQuery& result, int maxTokens,
                                                    Scheduler::Duration timeout, std::string failureLine) const {
    Future<std::string> answer;
    try {
        answer = model->generate(SemanticQueryEnrichment::prompt(result.rawQuery()), maxTokens);
    } catch (...) {
        answer = makeFailedFuture<std::string>(scheduler_, std::current_exception());
    }
    return answer.timeoutOrFail(timeout)
        .then([result](const std::string& text) { return SemanticQueryEnrichment::apply(result, text); })
        .recover([this, result, failureLine = std::move(failureLine)](std::exception_ptr error) {
            debug(failureLine + describe(error));
            return result;
        });
}

void SemanticQueryParser::debug(const std::string& line) const {
    if (options_.debugLog) {
        options_.debugLog(line);
    }
}

}  // namespace quorvel::search
