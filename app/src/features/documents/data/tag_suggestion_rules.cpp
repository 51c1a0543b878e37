#include "features/documents/data/tag_suggestion_rules.h"

#include <algorithm>
#include <map>
#include <utility>

#include <unicode/locid.h>
#include <unicode/stringpiece.h>
#include <unicode/unistr.h>

namespace quorvel::documents::tag_rules {

namespace {

TagRule rule(std::string tag, TagCategory category, double base, std::vector<std::string> keywords,
             std::vector<std::string> negativeKeywords = {}) {
    TagRule value;
    value.tag = std::move(tag);
    value.category = category;
    value.baseConfidence = base;
    value.keywords = std::move(keywords);
    value.negativeKeywords = std::move(negativeKeywords);
    return value;
}

std::vector<TagRule> buildRules() {
    using C = TagCategory;
    return {
        rule("Invoice", C::financial, 0.95, {"invoice", "inv", "bill to", "invoice number", "invoice date"}),
        rule("Receipt", C::financial, 0.95,
             {"receipt", "transaction", "payment received", "thank you for your purchase"}),
        rule("Tax", C::financial, 0.9, {"tax", "irs", "w-2", "w2", "1099", "tax return", "tax form", "vat", "gst"}),
        rule("Expense", C::financial, 0.85, {"expense", "reimbursement", "business expense", "travel expense"}),
        rule("Electric Bill", C::utilities, 0.9, {"electric", "electricity", "kwh", "power", "energy bill", "utility"},
             {"electric car", "electric vehicle"}),
        rule("Water Bill", C::utilities, 0.9, {"water", "water bill", "gallons", "water usage", "sewage"}),
        rule("Gas Bill", C::utilities, 0.9, {"gas bill", "natural gas", "therms", "gas usage"},
             {"gasoline", "gas station"}),
        rule("Internet", C::utilities, 0.9, {"internet", "broadband", "wifi", "fiber", "mbps", "isp"}),
        rule("Phone Bill", C::utilities, 0.9,
             {"phone bill", "mobile", "cellular", "wireless", "minutes", "data plan"}),
        rule("Bank Statement", C::banking, 0.9,
             {"bank statement", "account statement", "account summary", "balance", "deposits", "withdrawals"}),
        rule("Credit Card", C::banking, 0.9,
             {"credit card", "card statement", "minimum payment", "credit limit", "apr"}),
        rule("Loan", C::banking, 0.85,
             {"loan", "mortgage", "principal", "interest rate", "amortization", "loan payment"}),
        rule("Insurance Policy", C::insurance, 0.9,
             {"insurance", "policy", "premium", "coverage", "deductible", "insured"}),
        rule("Health Insurance", C::insurance, 0.9,
             {"health insurance", "medical insurance", "copay", "health plan", "hmo", "ppo"}),
        rule("Car Insurance", C::insurance, 0.9,
             {"auto insurance", "car insurance", "vehicle insurance", "liability", "collision"}),
        rule("Home Insurance", C::insurance, 0.9, {"home insurance", "homeowner", "property insurance", "dwelling"}),
        rule("Medical Bill", C::medical, 0.85,
             {"medical", "hospital", "clinic", "patient", "diagnosis", "treatment"}),
        rule("Prescription", C::medical, 0.9, {"prescription", "rx", "pharmacy", "medication", "dosage", "refill"}),
        rule("Lab Results", C::medical, 0.9,
             {"lab results", "test results", "blood test", "laboratory", "specimen"}),
        rule("Contract", C::legal, 0.9,
             {"contract", "agreement", "terms and conditions", "hereby agree", "parties"}),
        rule("NDA", C::legal, 0.95, {"non-disclosure", "nda", "confidential", "confidentiality agreement"}),
        rule("Lease", C::legal, 0.9, {"lease", "rental agreement", "tenant", "landlord", "rent"}),
        rule("Payslip", C::employment, 0.95,
             {"payslip", "pay stub", "salary", "gross pay", "net pay", "deductions", "payroll"}),
        rule("Offer Letter", C::employment, 0.9,
             {"offer letter", "job offer", "employment offer", "start date", "compensation"}),
        rule("Resume", C::employment, 0.85,
             {"resume", "cv", "curriculum vitae", "work experience", "education"}),
        rule("Passport", C::personal, 0.95, {"passport", "nationality", "place of birth", "date of expiry"}),
        rule("ID Card", C::personal, 0.9, {"identity card", "id card", "national id", "identification"}),
        rule("Driver License", C::personal, 0.9, {"driver", "license", "driving", "class", "endorsements"}),
        rule("Birth Certificate", C::personal, 0.95,
             {"birth certificate", "certificate of birth", "born", "registrar"}),
        rule("Flight Ticket", C::travel, 0.95,
             {"flight", "boarding pass", "airline", "departure", "arrival", "gate", "seat"}),
        rule("Hotel Booking", C::travel, 0.9,
             {"hotel", "reservation", "check-in", "check-out", "booking confirmation", "room"}),
        rule("Visa", C::travel, 0.9, {"visa", "entry permit", "valid until", "embassy", "consulate"}),
        rule("Transcript", C::education, 0.9, {"transcript", "grades", "gpa", "semester", "academic record"}),
        rule("Diploma", C::education, 0.9,
             {"diploma", "degree", "graduated", "conferred", "bachelor", "master", "doctorate"}),
        rule("Certificate", C::education, 0.8,
             {"certificate", "certification", "certified", "completed", "awarded"}),
        rule("Amazon", C::shopping, 0.95, {"amazon", "amazon.com", "prime", "fulfilled by amazon"}),
        rule("Online Order", C::shopping, 0.85,
             {"order confirmation", "order number", "shipping", "tracking", "delivery"}),
        rule("Warranty", C::shopping, 0.9, {"warranty", "guarantee", "coverage period", "warranty terms"}),
        rule("Government", C::government, 0.8,
             {"government", "department", "ministry", "official", "federal", "state"}),
        rule("License", C::government, 0.75, {"license", "permit", "registration", "issued by", "valid"}),
        rule("Property", C::property, 0.85, {"property", "deed", "title", "real estate", "parcel"}),
        rule("Vehicle Registration", C::vehicle, 0.9,
             {"vehicle registration", "registration", "vin", "plate number", "dmv"}),
        rule("Service Record", C::vehicle, 0.8, {"service", "maintenance", "oil change", "mileage", "mechanic"}),
        rule("Unpaid", C::unpaid, 0.85, {"amount due", "payment due", "balance due", "please pay", "outstanding"},
             {"paid", "payment received", "thank you for your payment"}),
        rule("Paid", C::paid, 0.9, {"paid", "payment received", "thank you for your payment", "paid in full"}),
        rule("Needs Signature", C::needsSignature, 0.9,
             {"sign here", "signature required", "please sign", "x___", "signature:"}),
        rule("Recurring", C::recurring, 0.8,
             {"monthly", "annual", "subscription", "recurring", "auto-pay", "billing cycle"}),
    };
}

bool contains(std::string_view text, std::string_view needle) { return text.find(needle) != std::string_view::npos; }

bool isWordByte(char byte) {
    return (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') || (byte >= '0' && byte <= '9') || byte == '_';
}

bool isDigit(char byte) { return byte >= '0' && byte <= '9'; }

// "2010" to "2029" at `at`, standing as a whole word.
bool isYearAt(std::string_view text, std::size_t at) {
    constexpr std::size_t kLength = 4;
    if (at + kLength > text.size()) {
        return false;
    }
    if (text[at] != '2' || text[at + 1] != '0' || (text[at + 2] != '1' && text[at + 2] != '2') ||
        !isDigit(text[at + 3])) {
        return false;
    }
    const bool wordBefore = at > 0 && isWordByte(text[at - 1]);
    const bool wordAfter = at + kLength < text.size() && isWordByte(text[at + kLength]);
    return !wordBefore && !wordAfter;
}

double clampUnit(double value) { return std::clamp(value, 0.0, 1.0); }

}  // namespace

const std::vector<TagRule>& defaultRules() {
    static const std::vector<TagRule> rules = buildRules();
    return rules;
}

std::string lowerText(std::string_view utf8Text) {
    icu::UnicodeString unicode = icu::UnicodeString::fromUTF8(
        icu::StringPiece(utf8Text.data(), static_cast<int32_t>(utf8Text.size())));
    unicode.toLower(icu::Locale::getRoot());
    std::string lowered;
    unicode.toUTF8String(lowered);
    return lowered;
}

std::string prepareText(const std::optional<std::string>& rawText, std::string_view title) {
    std::string text;
    if (rawText && !rawText->empty()) {
        text += lowerText(*rawText);
    }
    if (!title.empty()) {
        text += ' ';
        text += lowerText(title);
    }
    return text;
}

std::string reasonFor(const std::vector<std::string>& foundKeywords) {
    constexpr std::size_t kMostListed = 3;
    if (foundKeywords.size() == 1) {
        return "Found \"" + foundKeywords.front() + "\"";
    }
    if (foundKeywords.size() > kMostListed) {
        return "Found " + std::to_string(foundKeywords.size()) + " matching keywords";
    }
    std::string reason = "Found: ";
    for (std::size_t index = 0; index < foundKeywords.size(); ++index) {
        reason += (index == 0 ? "" : ", ") + foundKeywords[index];
    }
    return reason;
}

std::optional<RuleMatch> matchRule(const TagRule& rule, std::string_view preparedText) {
    for (const std::string& negative : rule.negativeKeywords) {
        if (contains(preparedText, lowerText(negative))) {
            return std::nullopt;
        }
    }
    std::vector<std::string> found;
    for (const std::string& keyword : rule.keywords) {
        if (contains(preparedText, lowerText(keyword))) {
            found.push_back(keyword);
        }
    }
    if (found.empty()) {
        return std::nullopt;
    }
    const double share = static_cast<double>(found.size()) / static_cast<double>(rule.keywords.size());
    return RuleMatch{clampUnit(rule.baseConfidence * (0.5 + 0.5 * share)), reasonFor(found)};
}

std::optional<std::string> mostFrequentYear(std::string_view text) {
    std::vector<std::string> order;  // years in order of first occurrence
    std::map<std::string, int> counts;
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (isYearAt(text, at)) {
            std::string year(text.substr(at, 4));
            if (counts[year]++ == 0) {
                order.push_back(year);
            }
        }
    }
    std::optional<std::string> best;
    int bestCount = 0;
    for (const std::string& year : order) {
        if (counts[year] > bestCount) {
            best = year;
            bestCount = counts[year];
        }
    }
    return best;
}

SuggestedTag yearSuggestion(std::string_view preparedText, int creationYear) {
    SuggestedTag suggestion;
    suggestion.tag = mostFrequentYear(preparedText).value_or(std::to_string(creationYear));
    suggestion.category = TagCategory::custom;
    suggestion.confidence = kYearConfidence;
    suggestion.reason = std::string(kYearReason);
    return suggestion;
}

TagSuggestionResult rank(std::string_view preparedText, const UserTagPreferences& preferences, int creationYear,
                         std::string documentId, const std::vector<TagRule>& rules) {
    TagSuggestionResult result;
    result.documentId = std::move(documentId);
    std::vector<SuggestedTag> suggestions;
    for (const TagRule& tagRule : rules) {
        std::optional<RuleMatch> match = matchRule(tagRule, preparedText);
        if (!match) {
            continue;
        }
        const std::int64_t accepted = preferences.acceptedCount(tagRule.tag);
        const std::int64_t rejected = preferences.rejectedCount(tagRule.tag);
        double confidence = match->score;
        if (accepted > rejected) {
            confidence = clampUnit(confidence + kAcceptedBonus);
        } else if (rejected > accepted) {
            confidence = clampUnit(confidence - kRejectedPenalty);
        }
        ++result.totalRulesMatched;
        if (rejected > kRejectionsBeforeHiding && accepted == 0) {
            continue;
        }
        SuggestedTag suggestion;
        suggestion.tag = tagRule.tag;
        suggestion.category = tagRule.category;
        suggestion.confidence = confidence;
        suggestion.reason = std::move(match->reason);
        suggestions.push_back(std::move(suggestion));
    }
    suggestions.push_back(yearSuggestion(preparedText, creationYear));

    std::stable_sort(suggestions.begin(), suggestions.end(),
                     [](const SuggestedTag& a, const SuggestedTag& b) { return a.confidence > b.confidence; });
    for (SuggestedTag& suggestion : suggestions) {
        if (result.suggestions.size() == kMaxSuggestions) {
            break;
        }
        const bool seen = std::any_of(result.suggestions.begin(), result.suggestions.end(),
                                      [&](const SuggestedTag& kept) { return kept.tag == suggestion.tag; });
        if (!seen) {
            result.suggestions.push_back(std::move(suggestion));
        }
    }
    return result;
}

}  // namespace quorvel::documents::tag_rules
