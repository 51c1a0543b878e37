#include "cloud_local/backend/public_share_function.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "cloud/auto_id.h"
#include "cloud/backend_failure.h"
#include "cloud/cloud_error_codes.h"
#include "cloud_local/backend/local_cloud_server.h"
#include "cloud_local/backend/unauthenticated_call.h"
#include "cloud_local/rules/rule_context.h"
#include "cloud_local/storage/download_request.h"
#include "cloud_local/storage/object_table.h"
#include "cloud_local/storage/random_ids.h"
#include "cloud_local/storage/share_download_table.h"

namespace quorvel::cloud_local {

namespace {

using nlohmann::json;

constexpr std::int64_t kMicrosPerDay = 86'400LL * 1'000'000;
constexpr std::string_view kDocuments = "documents";
constexpr std::string_view kDownloadAddressMarker = "/v0/b/";

cloud::CallableFailure refusal(std::string_view code, std::string message, std::string_view reason) {
    return cloud::CallableFailure(std::string(code), std::move(message), json{{"reason", reason}});
}

std::string pathOf(std::string_view collection, std::string_view id) {
    return std::string(collection) + "/" + std::string(id);
}

// A request's id field: a usable document id, else the refusal.
std::string idField(const json& data, const char* field) {
    const json* value = nullptr;
    if (data.is_object()) {
        const auto found = data.find(field);
        value = found == data.end() ? nullptr : &*found;
    }
    if (value == nullptr || !value->is_string() || !isUsableDocumentId(value->get<std::string>())) {
        throw refusal(cloud::codes::kInvalidArgument, std::string("\"") + field + "\" must be a document id.",
                      "invalid_argument");
    }
    return value->get<std::string>();
}

std::int64_t ttlDaysOf(const json& data) {
    const auto found = data.find("ttlDays");
    if (found == data.end() || !found->is_number_integer() || found->get<std::int64_t>() < 1 ||
        found->get<std::int64_t>() > PublicShareFunction::kMaxTtlDays) {
        throw refusal(cloud::codes::kInvalidArgument,
                      "\"ttlDays\" must be a whole number from 1 to " + std::to_string(PublicShareFunction::kMaxTtlDays) +
                          ".",
                      "invalid_argument");
    }
    return found->get<std::int64_t>();
}

std::string isoTime(std::int64_t micros) { return cloud::formatTimestamp(cloud::CloudTimestamp{micros}); }

std::int64_t microsOf(WallClock::TimePoint time) { return time.time_since_epoch().count(); }

// The smallest text greater than every text that begins with `prefix` (prefix is ASCII here).
std::string prefixEnd(std::string prefix) {
    prefix.back() = static_cast<char>(prefix.back() + 1);
    return prefix;
}

// The state the two functions share: the server and the one expiry timer of share downloads.
class ShareState : public std::enable_shared_from_this<ShareState> {
public:
    explicit ShareState(LocalCloudServer& server) : server_(server) {}
    ~ShareState() {
        if (timer_ != 0) {
            server_.scheduler().cancel(timer_);
        }
    }
    ShareState(const ShareState&) = delete;
    ShareState& operator=(const ShareState&) = delete;

    LocalCloudServer& server() { return server_; }

    // Closes the downloads whose share's time has passed and waits for the next one.
    void expireDue() {
        share_download_table::expireDue(server_.sqlite(), microsOf(server_.clock().now()));
        arm();
    }

    void arm() {
        const auto next = share_download_table::nextExpiry(server_.sqlite());
        if (!next || (timer_ != 0 && armedAt_ <= *next)) {
            return;
        }
        if (timer_ != 0) {
            server_.scheduler().cancel(timer_);
        }
        const std::int64_t wait = std::max<std::int64_t>(0, *next - microsOf(server_.clock().now()));
        armedAt_ = *next;
        std::weak_ptr<ShareState> weak = weak_from_this();
        timer_ = server_.scheduler().postDelayed(
            std::chrono::duration_cast<Scheduler::Duration>(std::chrono::microseconds(wait)), [weak] {
                if (const auto state = weak.lock()) {
                    state->timer_ = 0;
                    state->expireDue();
                }
            });
    }

    std::optional<StoredDocument> read(std::string_view path) { return server_.documents().get(Caller::server(), path); }

    void write(cloud::WriteOperation operation) { server_.documents().commit(Caller::server(), {std::move(operation)}); }

private:
    LocalCloudServer& server_;
    Scheduler::TimerId timer_ = 0;
    std::int64_t armedAt_ = 0;
};

void checkOrganization(ShareState& state, const cloud::CloudMap& document, const std::string& uid) {
    const std::string* orgId = textOf(fieldOf(&document, "metadata", "orgId"));
    if (orgId == nullptr || orgId->empty()) {
        return;
    }
    const auto organization =
        isUsableDocumentId(*orgId) ? state.read(pathOf(PublicShareFunction::kOrganizations, *orgId)) : std::nullopt;
    if (!organization) {
        throw refusal(cloud::codes::kFailedPrecondition, "The document's organization could not be checked.",
                      "organization_lookup_failed");
    }
    const cloud::CloudMap& record = organization->data.get();
    if (!arrayHoldsText(fieldOf(&record, "memberUids"), uid)) {
        throw refusal(cloud::codes::kPermissionDenied, "You are not a member of the document's organization.",
                      "organization_access");
    }
    const cloud::CloudValue* allowed = fieldOf(&record, "settings", "allowPublicLinks");
    if (allowed != nullptr && allowed->tryAs<bool>() != nullptr && !*allowed->tryAs<bool>()) {
        throw refusal(cloud::codes::kPermissionDenied, "Your organization does not allow public links.",
                      "policy_blocks_links");
    }
}

json createShare(ShareState& state, const CallableRequest& request) {
    if (!request.auth) {
        throw unauthenticatedCall();
    }
    const std::string documentId = idField(request.data, "documentId");
    const std::int64_t ttlDays = ttlDaysOf(request.data);
    const auto document = state.read(pathOf(kDocuments, documentId));
    if (!document || isTrue(fieldOf(&document->data.get(), "isDeleted"))) {
        throw refusal(cloud::codes::kNotFound, "The document was not found.", "document_not_found");
    }
    const cloud::CloudMap& fields = document->data.get();
    if (!textEquals(&fields, "userId", request.auth->uid)) {
        throw refusal(cloud::codes::kPermissionDenied, "Only the document's owner can publish a link to it.",
                      "not_owner");
    }
    checkOrganization(state, fields, request.auth->uid);

    cloud::SystemRandomSource random;
    const std::string shareId = cloud::autoId(random);
    const std::int64_t createdAt = microsOf(request.time);
    const std::int64_t expiresAt = createdAt + ttlDays * kMicrosPerDay;
    cloud::CloudMap record{
        {"documentId", documentId},
        {"ownerId", request.auth->uid},
        {"createdAt", cloud::CloudTimestamp{createdAt}},
        {"expiresAt", cloud::CloudTimestamp{expiresAt}},
        {"ttlDays", ttlDays},
        {"viewCount", 0},
    };
    state.write(cloud::WriteOperation{cloud::WriteKind::set,
                                      cloud::DocumentReference(pathOf(PublicShareFunction::kCollection, shareId)),
                                      std::move(record),
                                      {},
                                      {}});
    return {{"shareId", shareId},
            {"url", std::string(PublicShareFunction::kLinkPrefix) + shareId},
            {"expiresAt", isoTime(expiresAt)}};
}

// Builds the share's file addresses, opening each object to the share once.
class ShareAddresses {
public:
    ShareAddresses(ShareState& state, std::string shareId, std::string folder, std::int64_t expiresAt)
        : state_(state), shareId_(std::move(shareId)), folder_(std::move(folder)), expiresAt_(expiresAt) {}

    // The object path of a stored path or download address inside the document's folder.
    std::optional<std::string> objectPathOf(const std::string& value) const {
        if (value.starts_with(folder_)) {
            return value;
        }
        const std::size_t marker = value.find(kDownloadAddressMarker);
        if (marker == std::string::npos) {
            return std::nullopt;
        }
        const DownloadTarget target = parseDownloadTarget(std::string_view(value).substr(marker));
        if (target.status != 200 || !target.path.starts_with(folder_)) {
            return std::nullopt;
        }
        return target.path;
    }

    // The primary file ("document<ext>" in the folder).
    std::optional<StoredObject> primary() const {
        const std::string prefix = folder_ + "document";
        const auto path = object_table::nextPath(state_.server().sqlite(), prefix, true, prefixEnd(prefix));
        if (!path || path->find('/', folder_.size()) != std::string::npos) {
            return std::nullopt;
        }
        return state_.server().blobs().find(*path);
    }

    std::optional<StoredObject> find(const std::string& path) const { return state_.server().blobs().find(path); }

    std::string addressOf(const StoredObject& object) {
        SqliteDatabase& db = state_.server().sqlite();
        const std::string& path = object.metadata.fullPath;
        auto grant = share_download_table::findFor(db, shareId_, path);
        if (!grant) {
            grant = ShareDownloadGrant{newDownloadToken(), shareId_, object.metadata.bucket, path, expiresAt_, false};
            share_download_table::insert(db, *grant);
            issued_ = true;
        }
        return state_.server().downloadBaseUrl() + std::string(kShareDownloadPrefix) + shareId_ + "/" + grant->token;
    }

    bool issued() const { return issued_; }

private:
    ShareState& state_;
    std::string shareId_;
    std::string folder_;
    std::int64_t expiresAt_;
    bool issued_ = false;
};

json textOrNull(const cloud::CloudValue* value) {
    const std::string* text = textOf(value);
    return text == nullptr ? json(nullptr) : json(*text);
}

json resolveShare(ShareState& state, const CallableRequest& request) {
    const std::string shareId = idField(request.data, "shareId");
    const std::string sharePath = pathOf(PublicShareFunction::kCollection, shareId);
    const auto share = state.read(sharePath);
    if (!share) {
        throw refusal(cloud::codes::kNotFound, "This share link does not exist.", "not_found");
    }
    const cloud::CloudMap& link = share->data.get();
    const auto created = timeOf(fieldOf(&link, "createdAt"));
    const auto expires = timeOf(fieldOf(&link, "expiresAt"));
    const std::string* documentId = textOf(fieldOf(&link, "documentId"));
    const std::string* ownerId = textOf(fieldOf(&link, "ownerId"));
    if (!expires || expires->micros <= microsOf(request.time)) {
        state.expireDue();
        throw refusal(cloud::codes::kNotFound, "This share link has expired.", "expired");
    }
    const auto document = documentId == nullptr || !isUsableDocumentId(*documentId)
                              ? std::nullopt
                              : state.read(pathOf(kDocuments, *documentId));
    if (!document || ownerId == nullptr || !textEquals(&document->data.get(), "userId", *ownerId) ||
        isTrue(fieldOf(&document->data.get(), "isDeleted"))) {
        share_download_table::removeShare(state.server().sqlite(), shareId);
        throw refusal(cloud::codes::kNotFound, "The shared document is no longer available.", "document_unavailable");
    }
    const cloud::CloudMap& fields = document->data.get();

    std::int64_t views = 1;
    if (const auto* stored = fieldOf(&link, "viewCount"); stored != nullptr && stored->tryAs<std::int64_t>() != nullptr) {
        views += *stored->tryAs<std::int64_t>();
    }
    state.write(cloud::WriteOperation{cloud::WriteKind::update,
                                      cloud::DocumentReference(sharePath),
                                      {},
                                      {},
                                      {{cloud::FieldPath({"viewCount"}), cloud::FieldValue::increment(std::int64_t{1})}}});

    ShareAddresses addresses(state, shareId, "users/" + *ownerId + "/documents/" + *documentId + "/",
                             expires->micros);
    const std::string* title = textOf(fieldOf(&fields, "title"));
    const std::string shownTitle = title == nullptr || title->empty() ? std::string(PublicShareFunction::kDefaultTitle)
                                                                      : *title;
    json answer{{"shareId", shareId},
                {"title", shownTitle},
                {"mimeType", textOrNull(fieldOf(&fields, "mimeType"))},
                {"fileName", nullptr},
                {"fileSizeBytes", nullptr},
                {"downloadUrl", nullptr},
                {"pdfUrl", nullptr},
                {"createdAt", created ? json(isoTime(created->micros)) : json(nullptr)},
                {"expiresAt", isoTime(expires->micros)},
                {"viewCount", views}};

    const auto primary = addresses.primary();
    if (primary) {
        answer["downloadUrl"] = addresses.addressOf(*primary);
        answer["fileSizeBytes"] = primary->metadata.size;
        const std::string& name = primary->metadata.name;
        const std::size_t dot = name.rfind('.');
        const std::string extension = dot == std::string::npos ? std::string() : name.substr(dot);
        answer["fileName"] = shownTitle.ends_with(extension) ? shownTitle : shownTitle + extension;
        if (answer["mimeType"].is_null() && primary->metadata.contentType) {
            answer["mimeType"] = *primary->metadata.contentType;
        }
    }
    if (const std::string* pdfPath = textOf(fieldOf(&fields, "pdfPath"))) {
        if (const auto path = addresses.objectPathOf(*pdfPath)) {
            if (const auto object = addresses.find(*path)) {
                answer["pdfUrl"] = addresses.addressOf(*object);
            }
        }
    }
    if (answer["pdfUrl"].is_null() && primary && primary->metadata.contentType == "application/pdf") {
        answer["pdfUrl"] = answer["downloadUrl"];
    }
    json images = json::array();
    if (const auto* list = fieldOf(&fields, "imagePaths"); list != nullptr && list->tryAs<cloud::CloudArray>()) {
        for (const cloud::CloudValue& item : *list->tryAs<cloud::CloudArray>()) {
            const std::string* text = item.tryAs<std::string>();
            const auto path = text == nullptr ? std::nullopt : addresses.objectPathOf(*text);
            const auto object = path ? addresses.find(*path) : std::nullopt;
            if (object) {
                images.push_back(addresses.addressOf(*object));
            }
        }
    }
    std::int64_t pageCount = static_cast<std::int64_t>(images.size());
    if (const auto* pages = fieldOf(&fields, "metadata", "pageCount");
        pages != nullptr && pages->tryAs<std::int64_t>() != nullptr && *pages->tryAs<std::int64_t>() > 0) {
        pageCount = *pages->tryAs<std::int64_t>();
    }
    answer["imageUrls"] = std::move(images);
    answer["pageCount"] = pageCount;
    if (addresses.issued()) {
        state.arm();
    }
    return answer;
}

CallableHandler handlerOf(std::shared_ptr<ShareState> state, json (*body)(ShareState&, const CallableRequest&)) {
    return [state = std::move(state), body](const CallableRequest& request) -> Future<json> {
        Scheduler& scheduler = state->server().scheduler();
        try {
            return makeReadyFuture(scheduler, body(*state, request));
        } catch (const cloud::CallableFailure& failure) {
            return makeFailedFuture<json>(scheduler, failure);
        }
    };
}

}  // namespace

void PublicShareFunction::registerIn(LocalCloudServer& server) {
    share_download_table::createSchema(server.sqlite());
    auto state = std::make_shared<ShareState>(server);
    state->expireDue();
    server.callables().add(kCreateName, handlerOf(state, createShare));
    server.callables().add(kGetName, handlerOf(state, resolveShare));
}

}  // namespace quorvel::cloud_local
