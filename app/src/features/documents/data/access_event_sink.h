#pragma once

#include <string>
#include <string_view>

#include "cloud/auto_id.h"
#include "cloud/cloud_value.h"
#include "cloud/document_database.h"
#include "core/async/future.h"
#include "features/documents/data/access_event.h"

namespace quorvel::documents {

// The operating system's name in the events' device map.
#if defined(_WIN32)
inline constexpr std::string_view kAccessEventPlatform = "windows";
#elif defined(__APPLE__)
inline constexpr std::string_view kAccessEventPlatform = "macos";
#else
inline constexpr std::string_view kAccessEventPlatform = "linux";
#endif

// Where access events go: "document_access_events", one create-only record per event id.
class AccessEventSink {
public:
    static constexpr const char* kCollection = "document_access_events";

    // Both borrowed; must outlive the sink.
    AccessEventSink(cloud::DocumentDatabase& database, cloud::RandomSource& random)
        : database_(database), random_(random) {}

    static cloud::CollectionReference events() { return cloud::CollectionReference(kCollection); }

    // A fresh 20-character record id, made on the device.
    std::string newId() { return cloud::autoId(random_); }
    // Sets the record (no merge).
    Future<void> write(const std::string& id, cloud::CloudMap data) {
        return database_.set(events().doc(id), std::move(data));
    }
    // Whether the record exists, asked of the server only.
    Future<bool> exists(const std::string& id) {
        return database_.get(events().doc(id), cloud::GetSource::server)
            .then([](const cloud::CloudDocumentSnapshot& snapshot) { return snapshot.exists; });
    }

    // The cloud record of an event: schema version 1, the server's time, the client's time to the
    // microsecond, the device map ("deliveryAttempts" only after a failed attempt), "orgId" only
    // when not blank, the details as given and only when not empty.
    static cloud::CloudMap recordData(const PendingAccessEvent& event,
                                      std::string_view platform = kAccessEventPlatform);

private:
    cloud::DocumentDatabase& database_;
    cloud::RandomSource& random_;
};

}  // namespace quorvel::documents
