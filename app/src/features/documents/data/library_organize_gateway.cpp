#include "features/documents/data/library_organize_gateway.h"

#include "features/documents/data/number_text.h"
#include "features/documents/domain/document_server_state.h"
#include "features/documents/domain/document_title_rules.h"
#include "shared/errors/document_decryption_failure.h"

namespace quorvel::documents {

namespace {

using cloud::CloudArray;
using cloud::CloudMap;
using cloud::CloudTimestamp;
using cloud::CloudValue;

const CloudValue* fieldOf(const CloudMap& data, std::string_view key) {
    const auto found = data.find(std::string(key));
    return found == data.end() ? nullptr : &found->second;
}

const std::string* textOf(const CloudValue* value) {
    return value == nullptr ? nullptr : value->tryAs<std::string>();
}

bool isTrue(const CloudValue* value) {
    const bool* flag = value == nullptr ? nullptr : value->tryAs<bool>();
    return flag != nullptr && *flag;
}

// The text form of a tag that is not text.
std::string valueText(const CloudValue& value) {
    if (const auto* integer = value.tryAs<std::int64_t>()) {
        return std::to_string(*integer);
    }
    if (const auto* number = value.tryAs<double>()) {
        return roundTripNumberText(*number);
    }
    if (const auto* flag = value.tryAs<bool>()) {
        return *flag ? "true" : "false";
    }
    if (value.isNull()) {
        return "null";
    }
    if (value.isSentinel()) {
        return "sentinel";
    }
    const nlohmann::json plain = cloud::toPlainJson(value);
    return plain.is_string() ? plain.get<std::string>() : plain.dump();
}

std::optional<std::string> extensionOfRecord(const CloudMap& data) {
    std::optional<std::string> extension;
    if (const std::string* storagePath = textOf(fieldOf(data, "storagePath"))) {
        extension = DocumentTitleRules::extensionOf(*storagePath);
    }
    if (!extension) {
        if (const std::string* pdfPath = textOf(fieldOf(data, "pdfPath"))) {
            extension = DocumentTitleRules::extensionOf(*pdfPath);
        }
    }
    return extension;
}

}  // namespace

LibraryOrganizeGateway::LibraryOrganizeGateway(const DocumentContentSealer& sealer, const WallClock& clock,
                                               const LocalTimeZone& zone)
    : sealer_(sealer), clock_(clock), zone_(zone) {}

OrganizerDocument LibraryOrganizeGateway::organizerDocumentFrom(const Document& document) {
    return OrganizerDocument::fromDocument(document);
}

OrganizerDocument LibraryOrganizeGateway::organizerDocumentFromData(const std::string& id,
                                                                    const CloudMap& data) const {
    OrganizerDocument view;
    view.id = id;
    const std::string* title = textOf(fieldOf(data, "title"));
    view.title = title != nullptr ? *title : std::string(kUntitledTitle);
    if (const std::string* type = textOf(fieldOf(data, "type"))) {
        view.type = documentTypeNamed(*type).value_or(DocumentType::other);
    }
    if (const std::string* folderId = textOf(fieldOf(data, "folderId")); folderId != nullptr && !folderId->empty()) {
        view.folderId = *folderId;
    }
    view.createdAt = dateOf(fieldOf(data, "createdAt"));
    view.isInVault = isTrue(fieldOf(data, "isInVault"));
    if (!view.isInVault) {
        view.text = openOrEmpty(fieldOf(data, "rawText"));
    }
    const CloudValue* tagsValue = fieldOf(data, "tags");
    if (const auto* tags = tagsValue == nullptr ? nullptr : tagsValue->tryAs<CloudArray>()) {
        for (const CloudValue& tag : *tags) {
            const std::string* text = tag.tryAs<std::string>();
            view.tags.push_back(text != nullptr ? *text : valueText(tag));
        }
    }
    view.extension = extensionOfRecord(data);
    view.isImmutableArchive = lockedData(data);
    const std::string* status = textOf(fieldOf(data, "status"));
    view.isLocalOnly = status != nullptr && *status == documentStatusName(DocumentStatus::localOnly);
    return view;
}

std::string LibraryOrganizeGateway::openOrEmpty(const CloudValue* value) const {
    const std::string* text = textOf(value);
    if (text == nullptr || text->empty()) {
        return {};
    }
    if (!sealer_.isSealed(*text)) {
        return *text;
    }
    if (!sealer_.hasKey()) {
        return {};
    }
    try {
        return sealer_.open(*text);
    } catch (const DocumentDecryptionFailure&) {
        return {};
    }
}

DocumentDateTime LibraryOrganizeGateway::dateOf(const CloudValue* value) const {
    if (value != nullptr) {
        if (const auto* timestamp = value->tryAs<CloudTimestamp>()) {
            return timestamp->toTimePoint();
        }
        if (const std::string* text = value->tryAs<std::string>()) {
            if (const auto parsed = parseDocumentDateTime(*text, zone_)) {
                return *parsed;
            }
        }
    }
    return clock_.now();
}

bool LibraryOrganizeGateway::lockedData(const CloudMap& data) const {
    const CloudValue* metadata = fieldOf(data, "metadata");
    if (const auto* map = metadata == nullptr ? nullptr : metadata->tryAs<CloudMap>()) {
        if (isTrue(fieldOf(*map, "immutableArchive"))) {
            return true;
        }
    }
    const DocumentServerState state = DocumentServerState::fromData(&data, zone_);
    return state.legalHold || state.metadataHold;
}

}  // namespace quorvel::documents
