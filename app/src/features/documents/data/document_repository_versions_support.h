#pragma once

// Small readers of cloud record fields shared by the repository's version and reindex code.

#include <cmath>
#include <cstdint>
#include <exception>
#include <memory>
#include <set>
#include <optional>
#include <string>
#include <string_view>

#include "cloud/cloud_value.h"
#include "features/documents/data/document_repository.h"
#include "features/documents/data/document_version_history.h"

namespace quorvel::documents {

// What the repository keeps for versions and the text reindex.
struct DocumentRepository::VersionState {
    VersionServices services{};
    std::unique_ptr<VersionHistoryService> history;
    bool reindexRunning = false;
    // "<document id>@<version>" of every reindex tried by this repository.
    std::set<std::string> reindexAttempts;
};

}  // namespace quorvel::documents

namespace quorvel::documents::versions_support {

inline const cloud::CloudValue* fieldOf(const cloud::CloudMap& data, std::string_view name) {
    const auto found = data.find(std::string(name));
    return found == data.end() ? nullptr : &found->second;
}

// The field when it is text.
inline std::optional<std::string> textOf(const cloud::CloudMap& data, std::string_view name) {
    const cloud::CloudValue* value = fieldOf(data, name);
    const std::string* text = value == nullptr ? nullptr : value->tryAs<std::string>();
    return text == nullptr ? std::nullopt : std::optional<std::string>(*text);
}

// Whether the field is true.
inline bool flagOf(const cloud::CloudMap& data, std::string_view name) {
    const cloud::CloudValue* value = fieldOf(data, name);
    const bool* flag = value == nullptr ? nullptr : value->tryAs<bool>();
    return flag != nullptr && *flag;
}

// The field made integer when it is a finite number.
inline std::optional<std::int64_t> integerOf(const cloud::CloudMap& data, std::string_view name) {
    const cloud::CloudValue* value = fieldOf(data, name);
    if (value == nullptr) {
        return std::nullopt;
    }
    if (const auto* integer = value->tryAs<std::int64_t>()) {
        return *integer;
    }
    if (const auto* real = value->tryAs<double>(); real != nullptr && std::isfinite(*real)) {
        return static_cast<std::int64_t>(*real);
    }
    return std::nullopt;
}

inline std::string trimmed(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; };
    while (!text.empty() && blank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && blank(text.back())) {
        text.remove_suffix(1);
    }
    return std::string(text);
}

// The error's what(), for log lines.
inline std::string describe(const std::exception_ptr& error) {
    try {
        if (error) {
            std::rethrow_exception(error);
        }
    } catch (const std::exception& failure) {
        return failure.what();
    } catch (...) {
    }
    return "unknown error";
}

}  // namespace quorvel::documents::versions_support
