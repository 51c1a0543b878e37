#include "features/documents/data/document_version.h"

#include <cmath>
#include <cstdint>
#include <span>
#include <utility>

#include "features/documents/data/offline_file_io.h"

namespace quorvel::documents {

namespace {

namespace f = version_fields;

const cloud::CloudValue* fieldOf(const cloud::CloudMap& data, std::string_view name) {
    const auto found = data.find(std::string(name));
    return found == data.end() ? nullptr : &found->second;
}

[[noreturn]] void wrongKind(std::string_view name) {
    throw DocumentVersionFormatError("version record field \"" + std::string(name) + "\" has the wrong kind");
}

std::string requiredText(const cloud::CloudMap& data, std::string_view name) {
    const cloud::CloudValue* value = fieldOf(data, name);
    const std::string* text = value == nullptr ? nullptr : value->tryAs<std::string>();
    if (text == nullptr) {
        wrongKind(name);
    }
    return *text;
}

std::optional<std::int64_t> numberAsInteger(const cloud::CloudValue& value) {
    if (const auto* integer = value.tryAs<std::int64_t>()) {
        return *integer;
    }
    if (const auto* real = value.tryAs<double>(); real != nullptr && std::isfinite(*real)) {
        return static_cast<std::int64_t>(*real);
    }
    return std::nullopt;
}

std::optional<std::string> optionalText(const cloud::CloudMap& data, std::string_view name) {
    const cloud::CloudValue* value = fieldOf(data, name);
    if (value == nullptr || value->isNull()) {
        return std::nullopt;
    }
    const std::string* text = value->tryAs<std::string>();
    if (text == nullptr) {
        wrongKind(name);
    }
    return *text;
}

std::string trimmed(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; };
    while (!text.empty() && blank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && blank(text.back())) {
        text.remove_suffix(1);
    }
    return std::string(text);
}

cloud::CloudValue optionalValue(const std::optional<std::string>& text) {
    return text ? cloud::CloudValue(*text) : cloud::CloudValue(nullptr);
}

}  // namespace

DocumentVersion DocumentVersion::fromMap(std::string id, const cloud::CloudMap& data, WallClock::TimePoint now) {
    DocumentVersion version;
    version.id = std::move(id);
    version.documentId = requiredText(data, f::kDocumentId);
    version.savedBy = requiredText(data, f::kSavedBy);
    const cloud::CloudValue* number = fieldOf(data, f::kVersionNumber);
    const std::optional<std::int64_t> versionNumber = number == nullptr ? std::nullopt : numberAsInteger(*number);
    if (!versionNumber) {
        wrongKind(f::kVersionNumber);
    }
    version.versionNumber = *versionNumber;
    const cloud::CloudValue* savedAt = fieldOf(data, f::kSavedAt);
    const auto* stamp = savedAt == nullptr ? nullptr : savedAt->tryAs<cloud::CloudTimestamp>();
    version.savedAt = stamp != nullptr ? stamp->toTimePoint() : now;
    version.savedByName = optionalText(data, f::kSavedByName);
    version.changeDescription = optionalText(data, f::kChangeDescription);
    version.fileUrl = optionalText(data, f::kFileUrl);
    if (const cloud::CloudValue* size = fieldOf(data, f::kFileSize); size != nullptr && !size->isNull()) {
        version.fileSize = numberAsInteger(*size);
        if (!version.fileSize) {
            wrongKind(f::kFileSize);
        }
    }
    for (const std::string_view chainField : {f::kContentSha256, f::kPrevChainHash, f::kChainHash, f::kChainScheme}) {
        (void)optionalText(data, chainField);
    }
    const cloud::CloudValue* label = fieldOf(data, f::kLabel);
    if (const std::string* text = label == nullptr ? nullptr : label->tryAs<std::string>()) {
        std::string cleaned = trimmed(*text);
        if (!cleaned.empty()) {
            version.label = std::move(cleaned);
        }
    }
    return version;
}

cloud::CloudMap DocumentVersion::toMap() const {
    cloud::CloudMap map;
    map[std::string(f::kDocumentId)] = documentId;
    map[std::string(f::kVersionNumber)] = versionNumber;
    map[std::string(f::kSavedAt)] = cloud::CloudTimestamp::fromTimePoint(savedAt);
    map[std::string(f::kSavedBy)] = savedBy;
    map[std::string(f::kSavedByName)] = optionalValue(savedByName);
    map[std::string(f::kChangeDescription)] = optionalValue(changeDescription);
    map[std::string(f::kFileUrl)] = optionalValue(fileUrl);
    map[std::string(f::kFileSize)] = fileSize ? cloud::CloudValue(*fileSize) : cloud::CloudValue(nullptr);
    if (label) {
        map[std::string(f::kLabel)] = *label;
    }
    return map;
}

DocumentVersionConflict::DocumentVersionConflict(std::string documentId, std::int64_t expectedVersion,
                                                 std::int64_t foundVersion)
    : std::runtime_error("DocumentVersionConflict(" + documentId + ": expected v" + std::to_string(expectedVersion) +
                         ", found v" + std::to_string(foundVersion) + ")"),
      documentId_(std::move(documentId)),
      expectedVersion_(expectedVersion),
      foundVersion_(foundVersion) {}

namespace version_chain {

std::string entryIdFor(std::int64_t versionNumber) {
    return "v" + std::to_string(versionNumber);
}

std::string linkHash(std::string_view contentSha256, std::string_view documentId, std::string_view previousHead,
                     std::string_view savedBy, std::int64_t versionNumber) {
    std::string material;
    for (const std::string_view part : {kScheme, contentSha256, documentId, previousHead, savedBy}) {
        material.append(part);
        material.push_back('\n');
    }
    material.append(std::to_string(versionNumber));
    material.push_back('\n');
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(material.data());
    return sha256Hex(std::span<const std::uint8_t>(bytes, material.size()));
}

}  // namespace version_chain

}  // namespace quorvel::documents
