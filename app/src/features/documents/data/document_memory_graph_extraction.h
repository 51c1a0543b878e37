#pragma once

#include "core/async/scheduler.h"
#include "features/documents/data/document_memory_graph.h"
#include "features/documents/domain/document.h"
#include "regex/regex.h"

namespace quorvel::documents {

// Builds the memory graph of one library document on the device, from fixed patterns over its
// title, raw text, AI summary and tags: companies, amounts, dates, a renewal term and a signature
// request, and the link of an invoice to its contract. Patterns are compiled once; one constant
// instance serves every caller, from any thread.
class DocumentMemoryGraphExtractionService {
public:
    static constexpr double kCompanyConfidence = 0.72;
    static constexpr double kAmountConfidence = 0.8;
    static constexpr double kDateConfidence = 0.7;
    static constexpr double kRenewalConfidence = 0.65;
    static constexpr double kSignatureConfidence = 0.68;
    static constexpr double kInvoiceLinkConfidence = 0.55;
    // The metadata key under which an invoice names its contract.
    static constexpr std::string_view kLinkedContractKey = "linkedContractId";

    // `clock` gives the graph's generatedAt and every updatedAt; it must outlive the service.
    explicit DocumentMemoryGraphExtractionService(const WallClock& clock);

    // Never fails. A document whose title, text, summary and tags are all blank gives an empty
    // graph. Entities come in the order companies, amounts, dates, renewal, signature; ids carry
    // the match's start offset in UTF-16 code units of the joined text.
    DocumentMemoryGraph extract(const Document& document) const;

private:
    const WallClock& clock_;
    regex::Regex company_;
    regex::Regex amount_;
    regex::Regex date_;
    regex::Regex renewal_;
    regex::Regex signature_;
};

}  // namespace quorvel::documents
