#pragma once

#include <optional>
#include <string>

#include "core/async/future.h"
#include "core/async/scheduler.h"
#include "core/async/task.h"
#include "core/preferences/preferences_store.h"
#include "core/telemetry/local_date_time.h"
#include "features/documents/data/tag_suggestion_models.h"
#include "features/documents/domain/document_date_time.h"

namespace quorvel::documents {

// Proposes tags for one library document from its text and title, with no network or AI call,
// and learns from the user's choices by counting acceptances and rejections per tag in one
// preferences entry. Created once over the preferences store and shared; everything given is
// borrowed and must outlive the service. Use on the scheduler's thread.
class TagSuggestionService {
public:
    static constexpr std::string_view kPreferencesKey = "user_tag_preferences";

    TagSuggestionService(PreferencesStore& preferences, Scheduler& scheduler, const WallClock& clock,
                         const LocalTimeZone& zone);

    // Never fails: stored preferences that cannot be read count as none. A document with neither
    // text nor title gets no suggestions at all, not even a year.
    Future<TagSuggestionResult> suggestTags(std::string documentId, std::string title,
                                            std::optional<std::string> rawText, DocumentDateTime createdAt);

    // One more acceptance or rejection of `tag` (its exact text), stamped with the current time.
    // Never fail: a store that cannot be written loses the count. Calls run one after another,
    // so overlapping calls never lose each other's counts.
    Future<void> recordTagAccepted(std::string tag);
    Future<void> recordTagRejected(std::string tag);

private:
    enum class Choice { accepted, rejected };

    Task<TagSuggestionResult> runSuggestion(std::string documentId, std::string title,
                                            std::optional<std::string> rawText, DocumentDateTime createdAt);
    Future<void> record(std::string tag, Choice choice);
    Task<void> runRecord(Future<void> previous, std::string tag, Choice choice);
    Task<UserTagPreferences> loadPreferences();
    Task<void> savePreferences(UserTagPreferences preferences);
    LocalDateTime localNow() const;

    PreferencesStore& preferences_;
    Scheduler& scheduler_;
    const WallClock& clock_;
    const LocalTimeZone& zone_;
    // The last recorded choice; the next one waits for it.
    Future<void> recordTail_;
};

}  // namespace quorvel::documents
