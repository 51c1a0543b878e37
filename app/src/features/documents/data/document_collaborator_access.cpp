#include "features/documents/data/document_collaborator_access.h"

#include <algorithm>
#include <cctype>
#include <exception>
#include <stdexcept>
#include <utility>

#include "cloud/backend_failure.h"
#include "cloud/cloud_error_codes.h"
#include "cloud/cloud_query.h"
#include "core/async/future_awaiter.h"
#include "core/async/task.h"
#include "features/documents/data/collaborator_row.h"
#include "shared/services/safe_firestore_path.h"
#include "shared/utils/text_trim.h"

namespace quorvel::documents {

namespace {

constexpr const char* kCollaborators = "document_collaborators";
constexpr const char* kShares = "shares";
constexpr const char* kWorkspaces = "workspaces";

cloud::CollectionReference collection(const char* name) { return cloud::CollectionReference(name); }

std::exception_ptr notSignedIn() { return std::make_exception_ptr(std::runtime_error("Not signed in")); }

// Database failures and time-outs make a check impossible; other errors are bugs for the caller.
bool isCloudTrouble(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const cloud::DatabaseFailure&) {
        return true;
    } catch (const TimeoutException&) {
        return true;
    } catch (...) {
        return false;
    }
}

bool isPermissionDenied(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const cloud::DatabaseFailure& failure) {
        return failure.code() == cloud::codes::kPermissionDenied;
    } catch (...) {
        return false;
    }
}

const std::string* textField(const cloud::CloudMap& data, const char* key) {
    const auto found = data.find(key);
    return found == data.end() ? nullptr : found->second.tryAs<std::string>();
}

bool listHoldsText(const cloud::CloudMap& data, const char* key, const std::string& wanted) {
    const auto found = data.find(key);
    const auto* list = found == data.end() ? nullptr : found->second.tryAs<cloud::CloudArray>();
    if (list == nullptr) {
        return false;
    }
    return std::any_of(list->begin(), list->end(), [&](const cloud::CloudValue& item) {
        const auto* text = item.tryAs<std::string>();
        return text != nullptr && *text == wanted;
    });
}

std::string lowerAscii(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

}  // namespace

class DocumentCollaboratorAccess::Impl : public std::enable_shared_from_this<Impl> {
public:
    Impl(Scheduler& scheduler, cloud::AuthPort& auth, cloud::DocumentDatabase& database,
         DocumentCollaboratorAccessServices services)
        : scheduler_(scheduler),
          auth_(auth),
          database_(database),
          clock_(services.clock != nullptr ? *services.clock : systemClock_) {}

    Scheduler& scheduler() { return scheduler_; }

    std::optional<cloud::AuthUser> currentUser() const {
        try {
            return auth_.currentUser();
        } catch (const std::exception&) {
            return std::nullopt;
        }
    }

    Task<CollaboratorAccessResult> ensureAccess(std::string documentId);
    Task<CollaboratorAccessResult> refreshForSave(std::string documentId);
    Task<std::optional<CollaboratorEntry>> currentEntry(std::string documentId);
    Stream<std::vector<CollaboratorEntry>> watchSharedWithMe();

private:
    Task<std::vector<CollaboratorGrantSource>> grantSources(std::string documentId, cloud::AuthUser user);
    Task<std::optional<CollaboratorEntry>> tryRow(std::string documentId, cloud::AuthUser user,
                                                  CollaboratorGrantSource grant, std::optional<std::string> title);
    Task<std::optional<std::string>> ownerOf(std::string documentId, CollaboratorGrantSource grant);

    Future<cloud::CloudDocumentSnapshot> read(const cloud::DocumentReference& reference) {
        return database_.get(reference).timeoutOrFail(kCloudTimeout);
    }

    Scheduler& scheduler_;
    cloud::AuthPort& auth_;
    cloud::DocumentDatabase& database_;
    SystemWallClock systemClock_;
    const WallClock& clock_;
    // Document id → owner, for the instance's life.
    std::map<std::string, std::string> owners_;
};

Task<CollaboratorAccessResult> DocumentCollaboratorAccess::Impl::ensureAccess(std::string documentId) {
    const auto keepAlive = shared_from_this();
    if (!SafeFirestorePath::isValidDocumentId(documentId)) {
        co_return CollaboratorAccessRefused{};
    }
    const auto user = currentUser();
    if (!user) {
        co_return CollaboratorAccessUnavailable{notSignedIn()};
    }
    std::exception_ptr failure;
    try {
        const std::optional<CollaboratorEntry> current = co_await currentEntry(documentId);
        std::vector<CollaboratorGrantSource> candidates;
        if (current) {
            candidates.push_back(current->source);
        }
        const std::vector<CollaboratorGrantSource> found = co_await grantSources(documentId, *user);
        candidates.insert(candidates.end(), found.begin(), found.end());

        std::vector<CollaboratorGrantSource> tried;
        const std::optional<std::string> title = current ? current->title : std::nullopt;
        for (const auto& grant : candidates) {
            if (std::find(tried.begin(), tried.end(), grant) != tried.end()) {
                continue;
            }
            tried.push_back(grant);
            const std::optional<CollaboratorEntry> entry = co_await tryRow(documentId, *user, grant, title);
            if (entry) {
                co_return CollaboratorAccessGranted{*entry};
            }
        }
        co_return CollaboratorAccessRefused{};
    } catch (...) {
        failure = std::current_exception();
    }
    if (isCloudTrouble(failure)) {
        co_return CollaboratorAccessUnavailable{failure};
    }
    std::rethrow_exception(failure);
}

Task<std::vector<CollaboratorGrantSource>> DocumentCollaboratorAccess::Impl::grantSources(std::string documentId,
                                                                                         cloud::AuthUser user) {
    std::vector<CollaboratorGrantSource> shareGrants;
    const std::string email = lowerAscii(trimWhiteSpace(user.email.value_or("")));
    if (!email.empty()) {
        const auto query = cloud::CloudQuery::collection(collection(kShares))
                               .where("sharedWithEmail", cloud::FilterOp::equal, email)
                               .where("documentId", cloud::FilterOp::equal, documentId)
                               .where("status", cloud::FilterOp::equal, "active");
        const cloud::CloudQuerySnapshot shares = co_await database_.getQuery(query).timeoutOrFail(kCloudTimeout);
        std::vector<CollaboratorGrantSource> others;
        for (const auto& share : shares.documents) {
            const std::string* permission = textField(share.data, "permission");
            auto grant = CollaboratorGrantSource::share(std::string(share.reference.id()));
            (permission != nullptr && *permission == "edit" ? shareGrants : others).push_back(std::move(grant));
        }
        shareGrants.insert(shareGrants.end(), others.begin(), others.end());
    }
    const auto query = cloud::CloudQuery::collection(collection(kWorkspaces))
                           .where("memberUids", cloud::FilterOp::arrayContains, user.uid);
    const cloud::CloudQuerySnapshot workspaces = co_await database_.getQuery(query).timeoutOrFail(kCloudTimeout);
    for (const auto& workspace : workspaces.documents) {
        if (listHoldsText(workspace.data, "documentIds", documentId)) {
            shareGrants.push_back(CollaboratorGrantSource::workspace(std::string(workspace.reference.id())));
        }
    }
    co_return shareGrants;
}

Task<std::optional<CollaboratorEntry>> DocumentCollaboratorAccess::Impl::tryRow(std::string documentId,
                                                                                 cloud::AuthUser user,
                                                                                 CollaboratorGrantSource grant,
                                                                                 std::optional<std::string> title) {
    for (const CollaboratorRole role : {CollaboratorRole::editor, CollaboratorRole::viewer}) {
        const std::optional<std::string> owner = co_await ownerOf(documentId, grant);
        if (!owner) {
            co_return std::nullopt;
        }
        CollaboratorRowClaim claim{documentId, user.uid, *owner, grant, role, user.displayName, title};
        const auto reference = collection(kCollaborators).doc(rowId(documentId, user.uid));
        std::exception_ptr failure;
        try {
            co_await database_.set(reference, collaboratorRowData(claim)).timeoutOrFail(kCloudTimeout);
        } catch (...) {
            failure = std::current_exception();
        }
        if (!failure) {
            CollaboratorEntry entry;
            entry.documentId = documentId;
            entry.ownerUid = *owner;
            entry.role = role;
            entry.source = grant;
            entry.title = title && !title->empty()
                              ? std::optional<std::string>(utf16Prefix(*title, kMaxTitleChars))
                              : std::nullopt;
            entry.verifiedAt = clock_.now();
            co_return entry;
        }
        if (!isPermissionDenied(failure)) {
            std::rethrow_exception(failure);
        }
        // The rules refused this role; claim the next one.
    }
    co_return std::nullopt;
}

Task<std::optional<std::string>> DocumentCollaboratorAccess::Impl::ownerOf(std::string documentId,
                                                                           CollaboratorGrantSource grant) {
    if (const auto cached = owners_.find(documentId); cached != owners_.end()) {
        co_return cached->second;
    }
    std::optional<std::string> owner;
    if (grant.kind == CollaboratorSource::share && grant.shareId) {
        const cloud::CloudDocumentSnapshot share = co_await read(collection(kShares).doc(*grant.shareId));
        if (const std::string* text = textField(share.data, "ownerUserId")) {
            owner = *text;
        }
    } else if (grant.kind == CollaboratorSource::workspace && grant.workspaceId) {
        const cloud::CloudDocumentSnapshot workspace = co_await read(collection(kWorkspaces).doc(*grant.workspaceId));
        const auto entries = workspace.data.find("documents");
        const auto* list = entries == workspace.data.end() ? nullptr : entries->second.tryAs<cloud::CloudArray>();
        if (list != nullptr) {
            for (const auto& item : *list) {
                const auto* entry = item.tryAs<cloud::CloudMap>();
                const std::string* id = entry == nullptr ? nullptr : textField(*entry, "documentId");
                if (id == nullptr || *id != documentId) {
                    continue;
                }
                const std::string* named =
                    entry->contains("ownerUid") ? textField(*entry, "ownerUid") : textField(*entry, "addedByUid");
                if (named != nullptr) {
                    owner = *named;
                }
                break;
            }
        }
    }
    if (owner && !owner->empty()) {
        owners_[documentId] = *owner;
    }
    co_return owner;
}

Task<std::optional<CollaboratorEntry>> DocumentCollaboratorAccess::Impl::currentEntry(std::string documentId) {
    const auto keepAlive = shared_from_this();
    const auto user = currentUser();
    if (!user || !SafeFirestorePath::isValidDocumentId(documentId)) {
        co_return std::nullopt;
    }
    const cloud::CloudDocumentSnapshot row =
        co_await read(collection(kCollaborators).doc(rowId(documentId, user->uid)));
    if (!row.exists || row.data.empty()) {
        co_return std::nullopt;
    }
    co_return CollaboratorEntry::fromMap(row.data);
}

Task<CollaboratorAccessResult> DocumentCollaboratorAccess::Impl::refreshForSave(std::string documentId) {
    const auto keepAlive = shared_from_this();
    if (!currentUser()) {
        co_return CollaboratorAccessUnavailable{notSignedIn()};
    }
    std::optional<CollaboratorEntry> current;
    std::exception_ptr failure;
    try {
        current = co_await currentEntry(documentId);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        if (isCloudTrouble(failure)) {
            co_return CollaboratorAccessUnavailable{failure};
        }
        std::rethrow_exception(failure);
    }
    if (current && current->role == CollaboratorRole::editor && current->verifiedAt &&
        clock_.now() - *current->verifiedAt < kFreshEditorRow) {
        co_return CollaboratorAccessGranted{*current};
    }
    const CollaboratorAccessResult result = co_await ensureAccess(documentId);
    co_return result;
}

Stream<std::vector<CollaboratorEntry>> DocumentCollaboratorAccess::Impl::watchSharedWithMe() {
    const auto user = currentUser();
    if (!user) {
        // One empty list for whoever listens first, then done.
        auto controller = std::make_shared<StreamController<std::vector<CollaboratorEntry>>>(scheduler_);
        Stream<std::vector<CollaboratorEntry>> stream = controller->stream();
        scheduler_.post([controller] {
            controller->add({});
            controller->close();
        });
        return stream;
    }
    const auto query = cloud::CloudQuery::collection(collection(kCollaborators))
                           .where("uid", cloud::FilterOp::equal, user->uid);
    return database_.querySnapshots(query).map([](const cloud::CloudQuerySnapshot& snapshot) {
        std::vector<CollaboratorEntry> entries;
        for (const auto& row : snapshot.documents) {
            if (auto entry = CollaboratorEntry::fromMap(row.data)) {
                entries.push_back(std::move(*entry));
            }
        }
        std::stable_sort(entries.begin(), entries.end(), [](const CollaboratorEntry& a, const CollaboratorEntry& b) {
            return a.verifiedAt.value_or(DocumentDateTime{}) > b.verifiedAt.value_or(DocumentDateTime{});
        });
        return entries;
    });
}

DocumentCollaboratorAccess::DocumentCollaboratorAccess(Scheduler& scheduler, cloud::AuthPort& auth,
                                                       cloud::DocumentDatabase& database,
                                                       DocumentCollaboratorAccessServices services)
    : impl_(std::make_shared<Impl>(scheduler, auth, database, services)) {}

Future<CollaboratorAccessResult> DocumentCollaboratorAccess::ensureAccess(std::string documentId) {
    return impl_->ensureAccess(std::move(documentId)).start(impl_->scheduler());
}

Future<CollaboratorAccessResult> DocumentCollaboratorAccess::refreshForSave(std::string documentId) {
    return impl_->refreshForSave(std::move(documentId)).start(impl_->scheduler());
}

Future<std::optional<CollaboratorEntry>> DocumentCollaboratorAccess::currentEntry(std::string documentId) {
    return impl_->currentEntry(std::move(documentId)).start(impl_->scheduler());
}

Stream<std::vector<CollaboratorEntry>> DocumentCollaboratorAccess::watchSharedWithMe() {
    return impl_->watchSharedWithMe();
}

std::string DocumentCollaboratorAccess::rowId(std::string_view documentId, std::string_view uid) {
    std::string id(documentId);
    id += '_';
    id += uid;
    return id;
}

}  // namespace quorvel::documents
