#include "features/documents/data/access_event_outbox.h"

#include <exception>
#include <optional>
#include <stdexcept>
#include <utility>

namespace quorvel::documents {

std::vector<PendingAccessEvent> SharedPreferencesAccessEventOutbox::parse(const std::string& text) {
    if (text.empty()) {
        return {};
    }
    const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded() || !json.is_array()) {
        return {};
    }
    std::vector<PendingAccessEvent> events;
    try {
        for (const auto& item : json) {
            if (item.is_object()) {
                events.push_back(PendingAccessEvent::fromJson(item));
            }
        }
    } catch (const std::exception&) {
        // One unreadable event makes the whole stored queue unusable.
        return {};
    }
    return events;
}

Future<std::vector<PendingAccessEvent>> SharedPreferencesAccessEventOutbox::load() {
    return preferences_.getString(kKey).then([](const std::optional<std::string>& text) {
        return text ? parse(*text) : std::vector<PendingAccessEvent>{};
    });
}

Future<void> SharedPreferencesAccessEventOutbox::save(std::vector<PendingAccessEvent> events) {
    if (events.empty()) {
        return preferences_.remove(kKey);
    }
    nlohmann::ordered_json array = nlohmann::ordered_json::array();
    for (const auto& event : events) {
        array.push_back(event.toJson());
    }
    return preferences_.setString(kKey, array.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace)).recover([](const std::exception_ptr&) {
        throw std::runtime_error("The access-event queue could not be saved.");
    });
}

}  // namespace quorvel::documents
