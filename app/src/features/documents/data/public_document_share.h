#pragma once

// The answers of the public share link functions, and the organisation-policy refusals of
// creating a link.

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace quorvel::documents {

inline constexpr std::string_view kPublicShareDefaultTitle = "Quorvel document";

// A field of an answer holds another type than the one expected.
class PublicDocumentShareFormatError : public std::runtime_error {
public:
    explicit PublicDocumentShareFormatError(std::string_view field);
};

// The answer of "createPublicDocumentShare".
struct PublicDocumentShareResult {
    // The link's public address; empty when the answer had none.
    std::string url;

    // A "url" or "shareId" that is not text fails with PublicDocumentShareFormatError.
    static PublicDocumentShareResult fromMap(const nlohmann::json& answer);
};

// The answer of "getPublicDocumentShare": what the public viewer shows.
struct PublicDocumentShare {
    std::string title;
    std::optional<std::string> pdfUrl;
    std::optional<std::string> downloadUrl;
    std::optional<std::string> fileName;
    std::optional<std::int64_t> fileSizeBytes;
    // Only the text entries, in order.
    std::vector<std::string> imageUrls;
    std::int64_t pageCount = 0;

    friend bool operator==(const PublicDocumentShare&, const PublicDocumentShare&) = default;

    // "title" defaults to "Quorvel document", "imageUrls" to empty when not an array,
    // "pageCount" to 0; a present field of another type fails with PublicDocumentShareFormatError.
    static PublicDocumentShare fromMap(const nlohmann::json& answer);
};

enum class ShareLinkProblem {
    policyBlocksLinks,
    organizationRequired,
    organizationLookupFailed,
    signedOut,
    unavailable,
    rateLimited,
    failed,
};

// The problem a refused call stands for: by its "reason" when the table knows it, else by the
// failure's code.
ShareLinkProblem shareLinkProblemFromCallable(const std::optional<std::string>& reason, std::string_view code);
// The three problems that are an organisation's policy.
bool isOrganizationShareProblem(ShareLinkProblem problem);
// The user's words for the problem.
std::string_view shareLinkProblemText(ShareLinkProblem problem);

// Creating a link was refused for one of the organisation's reasons; its text is the problem's.
class ShareLinkFailure : public std::runtime_error {
public:
    explicit ShareLinkFailure(ShareLinkProblem problem);

    ShareLinkProblem problem() const noexcept { return problem_; }

private:
    ShareLinkProblem problem_;
};

}  // namespace quorvel::documents
