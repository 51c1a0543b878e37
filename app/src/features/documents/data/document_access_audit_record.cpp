#include "features/documents/data/document_access_audit_record.h"

namespace quorvel::documents {

namespace {

// The field, or null when it is missing or holds null.
const cloud::CloudValue* presentField(const cloud::CloudMap& data, const std::string& key) {
    const auto found = data.find(key);
    return found == data.end() || found->second.isNull() ? nullptr : &found->second;
}

template <class T>
const T* typedField(const cloud::CloudMap& data, const std::string& key) {
    const cloud::CloudValue* value = presentField(data, key);
    if (value == nullptr) {
        return nullptr;
    }
    const T* typed = value->tryAs<T>();
    if (typed == nullptr) {
        throw DocumentAccessAuditFormatError("access event field \"" + key + "\" has the wrong type");
    }
    return typed;
}

}  // namespace

DocumentAccessAuditRecord DocumentAccessAuditRecord::fromFirestore(const cloud::CloudDocumentSnapshot& snapshot,
                                                                   DocumentDateTime now) {
    const cloud::CloudMap& data = snapshot.data;
    DocumentAccessAuditRecord record;
    record.id = std::string(snapshot.reference.id());
    if (const auto* actor = typedField<std::string>(data, "actorId")) {
        record.actorId = *actor;
    }
    if (const auto* document = typedField<std::string>(data, "documentId")) {
        record.documentId = *document;
    }
    if (const auto* action = typedField<std::string>(data, "action")) {
        record.action = documentAccessActionFromName(*action).value_or(DocumentAccessAction::view);
    }
    if (const auto* outcome = typedField<std::string>(data, "outcome")) {
        record.outcome = documentAccessOutcomeFromName(*outcome).value_or(DocumentAccessOutcome::succeeded);
    }
    const auto* serverTime = typedField<cloud::CloudTimestamp>(data, "timestamp");
    const auto* clientTime = typedField<cloud::CloudTimestamp>(data, "clientTimestamp");
    if (serverTime != nullptr) {
        record.time = serverTime->toTimePoint();
    } else if (clientTime != nullptr) {
        record.time = clientTime->toTimePoint();
    } else {
        record.time = now;
        record.timeIsUtc = true;
    }
    if (const auto* org = typedField<std::string>(data, "orgId")) {
        record.orgId = *org;
    }
    if (const auto* details = typedField<cloud::CloudMap>(data, "details")) {
        record.details = *details;
    }
    return record;
}

}  // namespace quorvel::documents
