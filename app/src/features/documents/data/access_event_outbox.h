#pragma once

#include <string>
#include <vector>

#include "core/async/future.h"
#include "core/preferences/preferences_store.h"
#include "features/documents/data/access_event.h"

namespace quorvel::documents {

// The queue of undelivered access events: one preference entry whose value is the JSON array of
// the events in their outbox form, oldest first. An empty queue is stored by removing the entry.
// Trimming to the queue's limit is the caller's (it logs what it drops).
class SharedPreferencesAccessEventOutbox {
public:
    static constexpr const char* kKey = "quorvel_access_event_outbox_v1";

    // Borrowed; must outlive the outbox.
    explicit SharedPreferencesAccessEventOutbox(PreferencesStore& preferences) : preferences_(preferences) {}

    // The queued events. No entry, an empty text, text that is not a JSON array, or an event
    // that does not read gives an empty queue; array items that are not objects are skipped.
    // Fails only when the preferences store fails.
    Future<std::vector<PendingAccessEvent>> load();
    // Stores the list (removes the entry when it is empty). Fails with std::runtime_error "The
    // access-event queue could not be saved." when the store refuses the write.
    Future<void> save(std::vector<PendingAccessEvent> events);

    // The reading rules of load() on a stored text.
    static std::vector<PendingAccessEvent> parse(const std::string& text);

private:
    PreferencesStore& preferences_;
};

}  // namespace quorvel::documents
