#include "features/documents/data/public_document_share.h"

#include <cmath>

#include "cloud/cloud_error_codes.h"

namespace quorvel::documents {

namespace {

using nlohmann::json;

// The value of `field`, null when absent or when the answer is not an object.
const json* fieldOf(const json& answer, const char* field) {
    if (!answer.is_object()) {
        return nullptr;
    }
    const auto found = answer.find(field);
    return found == answer.end() || found->is_null() ? nullptr : &*found;
}

std::optional<std::string> optionalText(const json& answer, const char* field) {
    const json* value = fieldOf(answer, field);
    if (value == nullptr) {
        return std::nullopt;
    }
    if (!value->is_string()) {
        throw PublicDocumentShareFormatError(field);
    }
    return value->get<std::string>();
}

std::optional<std::int64_t> optionalInteger(const json& answer, const char* field) {
    const json* value = fieldOf(answer, field);
    if (value == nullptr) {
        return std::nullopt;
    }
    if (value->is_number_integer()) {
        return value->get<std::int64_t>();
    }
    if (value->is_number_float()) {
        const double number = value->get<double>();
        if (std::isfinite(number) && std::abs(number) < 9.0e18) {
            return static_cast<std::int64_t>(number);
        }
    }
    throw PublicDocumentShareFormatError(field);
}

}  // namespace

PublicDocumentShareFormatError::PublicDocumentShareFormatError(std::string_view field)
    : std::runtime_error("public share answer: \"" + std::string(field) + "\" has the wrong type") {}

PublicDocumentShareResult PublicDocumentShareResult::fromMap(const json& answer) {
    optionalText(answer, "shareId");
    return PublicDocumentShareResult{optionalText(answer, "url").value_or(std::string())};
}

PublicDocumentShare PublicDocumentShare::fromMap(const json& answer) {
    PublicDocumentShare share;
    share.title = optionalText(answer, "title").value_or(std::string(kPublicShareDefaultTitle));
    share.pdfUrl = optionalText(answer, "pdfUrl");
    share.downloadUrl = optionalText(answer, "downloadUrl");
    share.fileName = optionalText(answer, "fileName");
    share.fileSizeBytes = optionalInteger(answer, "fileSizeBytes");
    if (const json* images = fieldOf(answer, "imageUrls"); images != nullptr && images->is_array()) {
        for (const json& entry : *images) {
            if (entry.is_string()) {
                share.imageUrls.push_back(entry.get<std::string>());
            }
        }
    }
    share.pageCount = optionalInteger(answer, "pageCount").value_or(0);
    return share;
}

ShareLinkProblem shareLinkProblemFromCallable(const std::optional<std::string>& reason, std::string_view code) {
    if (reason == "policy_blocks_links" || reason == "organization_access") {
        return ShareLinkProblem::policyBlocksLinks;
    }
    if (reason == "organization_required") {
        return ShareLinkProblem::organizationRequired;
    }
    if (reason == "organization_lookup_failed") {
        return ShareLinkProblem::organizationLookupFailed;
    }
    namespace codes = cloud::codes;
    if (code == codes::kUnauthenticated) {
        return ShareLinkProblem::signedOut;
    }
    if (code == codes::kUnavailable || code == codes::kDeadlineExceeded || code == codes::kNotFound) {
        return ShareLinkProblem::unavailable;
    }
    if (code == codes::kResourceExhausted) {
        return ShareLinkProblem::rateLimited;
    }
    return ShareLinkProblem::failed;
}

bool isOrganizationShareProblem(ShareLinkProblem problem) {
    return problem == ShareLinkProblem::policyBlocksLinks || problem == ShareLinkProblem::organizationRequired ||
           problem == ShareLinkProblem::organizationLookupFailed;
}

std::string_view shareLinkProblemText(ShareLinkProblem problem) {
    switch (problem) {
        case ShareLinkProblem::policyBlocksLinks:
            return "Your organization doesn't allow public links for this document.";
        case ShareLinkProblem::organizationRequired:
            return "Public links for this document need an organization.";
        case ShareLinkProblem::organizationLookupFailed:
            return "Couldn't check your organization's sharing policy. Try again.";
        case ShareLinkProblem::signedOut:
            return "Sign in to create a public link.";
        case ShareLinkProblem::unavailable:
            return "Public links aren't available right now. Try again.";
        case ShareLinkProblem::rateLimited:
            return "Too many links were made just now. Try again later.";
        case ShareLinkProblem::failed:
            break;
    }
    return "Couldn't create a public link.";
}

ShareLinkFailure::ShareLinkFailure(ShareLinkProblem problem)
    : std::runtime_error(std::string(shareLinkProblemText(problem))), problem_(problem) {}

}  // namespace quorvel::documents
