#include "features/documents/data/tag_suggestion_service.h"

#include <chrono>
#include <exception>
#include <utility>

#include "features/documents/data/tag_suggestion_rules.h"

namespace quorvel::documents {

namespace {

// The calendar year of `instant` in local time.
int localYearOf(DocumentDateTime instant, const LocalTimeZone& zone) {
    const auto local = instant + std::chrono::duration_cast<std::chrono::microseconds>(zone.utcOffsetAt(instant));
    const std::chrono::year_month_day date{std::chrono::floor<std::chrono::days>(local)};
    return static_cast<int>(date.year());
}

}  // namespace

TagSuggestionService::TagSuggestionService(PreferencesStore& preferences, Scheduler& scheduler,
                                           const WallClock& clock, const LocalTimeZone& zone)
    : preferences_(preferences),
      scheduler_(scheduler),
      clock_(clock),
      zone_(zone),
      recordTail_(makeReadyFuture(scheduler)) {}

Future<TagSuggestionResult> TagSuggestionService::suggestTags(std::string documentId, std::string title,
                                                              std::optional<std::string> rawText,
                                                              DocumentDateTime createdAt) {
    return runSuggestion(std::move(documentId), std::move(title), std::move(rawText), createdAt).start(scheduler_);
}

Task<TagSuggestionResult> TagSuggestionService::runSuggestion(std::string documentId, std::string title,
                                                              std::optional<std::string> rawText,
                                                              DocumentDateTime createdAt) {
    const std::string text = tag_rules::prepareText(rawText, title);
    if (text.empty()) {
        TagSuggestionResult empty;
        empty.documentId = std::move(documentId);
        empty.analyzedAt = localNow();
        co_return empty;
    }
    const UserTagPreferences learned = co_await loadPreferences();
    TagSuggestionResult result =
        tag_rules::rank(text, learned, localYearOf(createdAt, zone_), std::move(documentId));
    result.analyzedAt = localNow();
    co_return result;
}

Future<void> TagSuggestionService::recordTagAccepted(std::string tag) { return record(std::move(tag), Choice::accepted); }

Future<void> TagSuggestionService::recordTagRejected(std::string tag) { return record(std::move(tag), Choice::rejected); }

Future<void> TagSuggestionService::record(std::string tag, Choice choice) {
    Future<void> done = runRecord(recordTail_, std::move(tag), choice).start(scheduler_);
    recordTail_ = done;
    return done;
}

Task<void> TagSuggestionService::runRecord(Future<void> previous, std::string tag, Choice choice) {
    co_await previous;  // never fails: every record swallows its errors
    UserTagPreferences learned = co_await loadPreferences();
    auto& counts = choice == Choice::accepted ? learned.acceptedTags : learned.rejectedTags;
    ++counts[tag];
    learned.lastUpdated = localNow();
    co_await savePreferences(learned);
}

Task<UserTagPreferences> TagSuggestionService::loadPreferences() {
    std::optional<std::string> stored;
    bool readable = true;
    try {
        stored = co_await preferences_.getString(std::string(kPreferencesKey));
    } catch (const std::exception&) {
        readable = false;
    }
    if (!readable || !stored) {
        co_return UserTagPreferences{};
    }
    try {
        co_return UserTagPreferences::fromStoredText(*stored, zone_);
    } catch (const TagPreferencesFormatError&) {
        co_return UserTagPreferences{};
    }
}

Task<void> TagSuggestionService::savePreferences(UserTagPreferences preferences) {
    const std::string text = preferences.toJson().dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    try {
        co_await preferences_.setString(std::string(kPreferencesKey), text);
    } catch (const std::exception&) {
        // The count is lost; the suggestions still work from what was stored before.
    }
}

LocalDateTime TagSuggestionService::localNow() const { return LocalDateTime::at(clock_.now(), zone_); }

}  // namespace quorvel::documents
