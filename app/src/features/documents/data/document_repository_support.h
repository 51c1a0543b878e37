#pragma once

// Small helpers shared by the repository's slices (trash, design, updates and versions) and the
// trash hold message; internal to this library.

#include <exception>
#include <optional>
#include <string>
#include <string_view>

#include "cloud/cloud_value.h"
#include "cloud/field_path.h"
#include "core/async/scheduler.h"
#include "features/documents/domain/document.h"

namespace quorvel::documents::repository_support {

// The path of a top-level field of a record.
cloud::FieldPath fieldPath(std::string_view name);

// The path of `metadata.<key>`.
cloud::FieldPath metadataFieldPath(std::string_view key);

// Whether the record's `metadata.<key>` is true.
bool metadataFlag(const cloud::CloudMap& record, std::string_view key);

// Whether the document's metadata holds `key` as true.
bool documentMetadataFlag(const Document& document, std::string_view key);

// Whether the failure is a storage transfer the user canceled.
bool wasCanceled(const std::exception_ptr& error);

// The storage failure raised where no file storage is wired in.
std::exception_ptr storageUnavailable();

// Why the file of a library record may not change now: in the trash, under a hold, or checked out
// by someone other than `editorId`. None when it may.
std::optional<std::string_view> fileChangeRefusal(const cloud::CloudMap& record, std::string_view editorId);

// Why the file of a document kept only on this device may not change now: in the trash or under a
// hold. None when it may.
std::optional<std::string_view> fileChangeRefusal(const Document& cached);

// `now` as an ISO local timestamp in the system time zone.
std::string localIsoNow(WallClock::TimePoint now);

}  // namespace quorvel::documents::repository_support
