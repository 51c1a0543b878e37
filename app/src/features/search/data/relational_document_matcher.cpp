#include "features/search/data/relational_document_matcher.h"

#include <array>
#include <string>
#include <vector>

#include "features/search/data/query_text.h"

namespace quorvel::search {
namespace {

using documents::Document;
using documents::DocumentMap;

constexpr std::array<std::string_view, 4> kSignedWords{"signed", "signature", "signatory", "executed"};
constexpr std::array<std::string_view, 4> kCreatedWords{"created", "drafted", "authored", "prepared"};
constexpr std::array<std::string_view, 4> kSentWords{"sent", "delivered", "transmitted", "emailed"};
constexpr std::array<std::string_view, 3> kReceivedWords{"received", "incoming", "delivered to"};

constexpr std::array<std::string_view, 4> kSignerKeys{"signer", "signers", "signedBy", "signatureDate"};
constexpr std::array<std::string_view, 5> kPartyKeys{"signer", "signers", "customer", "vendor", "party"};

bool isBlank(std::string_view text) {
    return query_text::trim(query_text::utf16(text)).empty();
}

std::vector<std::string> metadataTexts(const Document& document) {
    std::vector<std::string> texts;
    if (!document.metadata) {
        return texts;
    }
    for (const auto& [key, value] : *document.metadata) {
        if (value.is_string() && !isBlank(value.get_ref<const std::string&>())) {
            texts.push_back(value.get<std::string>());
        }
    }
    return texts;
}

std::vector<std::string> partyTexts(const Document& document) {
    std::vector<std::string> texts;
    if (!document.extractedData) {
        return texts;
    }
    for (const std::string_view key : kPartyKeys) {
        const auto entry = document.extractedData->find(std::string(key));
        if (entry == document.extractedData->end()) {
            continue;
        }
        const nlohmann::json& value = entry->second;
        if (value.is_string()) {
            if (!isBlank(value.get_ref<const std::string&>())) {
                texts.push_back(value.get<std::string>());
            }
        } else if (value.is_array()) {
            for (const nlohmann::json& element : value) {
                if (element.is_string() && !isBlank(element.get_ref<const std::string&>())) {
                    texts.push_back(element.get<std::string>());
                }
            }
        }
    }
    return texts;
}

// The lower-case join of the document's texts, tags, metadata texts and parties.
std::string combinedText(const Document& document) {
    std::vector<std::string> pieces;
    pieces.push_back(document.title);
    for (const std::optional<std::string>* text : {&document.description, &document.rawText, &document.aiSummary}) {
        if (*text) {
            pieces.push_back(**text);
        }
    }
    pieces.insert(pieces.end(), document.tags.begin(), document.tags.end());
    for (std::string& text : metadataTexts(document)) {
        pieces.push_back(std::move(text));
    }
    for (std::string& text : partyTexts(document)) {
        pieces.push_back(std::move(text));
    }
    std::string joined;
    for (std::size_t index = 0; index < pieces.size(); ++index) {
        if (index > 0) {
            joined += ' ';
        }
        joined += pieces[index];
    }
    return query_text::lower(std::string_view(joined));
}

template <std::size_t N>
bool containsAny(std::string_view text, const std::array<std::string_view, N>& words) {
    if (text.empty()) {
        return false;
    }
    for (const std::string_view word : words) {
        if (text.find(word) != std::string_view::npos) {
            return true;
        }
    }
    return false;
}

bool namesSigner(const Document& document) {
    if (!document.extractedData) {
        return false;
    }
    for (const std::string_view key : kSignerKeys) {
        const auto entry = document.extractedData->find(std::string(key));
        if (entry == document.extractedData->end()) {
            continue;
        }
        const nlohmann::json& value = entry->second;
        if ((value.is_string() && !isBlank(value.get_ref<const std::string&>())) ||
            (value.is_array() && !value.empty())) {
            return true;
        }
    }
    return false;
}

}  // namespace

bool RelationalDocumentMatcher::matchesPerson(const Document& document, std::string_view name) {
    const std::string needle = query_text::utf8(query_text::trim(query_text::lower(query_text::utf16(name))));
    if (needle.empty()) {
        return false;
    }
    std::vector<std::string> candidates{document.title};
    for (const std::optional<std::string>* text :
         {&document.description, &document.rawText, &document.aiSummary, &document.category}) {
        if (*text) {
            candidates.push_back(**text);
        }
    }
    candidates.insert(candidates.end(), document.tags.begin(), document.tags.end());
    for (std::string& text : metadataTexts(document)) {
        candidates.push_back(std::move(text));
    }
    for (std::string& text : partyTexts(document)) {
        candidates.push_back(std::move(text));
    }
    for (const std::string& candidate : candidates) {
        if (!isBlank(candidate) && query_text::lower(std::string_view(candidate)).find(needle) != std::string::npos) {
            return true;
        }
    }
    return false;
}

bool RelationalDocumentMatcher::matchesAction(const Document& document, QueryActionIntent intent) {
    const std::string text = combinedText(document);
    switch (intent) {
        case QueryActionIntent::signed_: return containsAny(text, kSignedWords) || namesSigner(document);
        case QueryActionIntent::created: return containsAny(text, kCreatedWords);
        case QueryActionIntent::sent: return containsAny(text, kSentWords);
        case QueryActionIntent::received: return containsAny(text, kReceivedWords);
    }
    return false;
}

}  // namespace quorvel::search
