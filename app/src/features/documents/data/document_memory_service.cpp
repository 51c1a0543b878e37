#include "features/documents/data/document_memory_service.h"

#include <unicode/ustring.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <charconv>
#include <cstdint>
#include <initializer_list>
#include <set>
#include <utility>
#include <vector>

#include "regex/utf16.h"
#include "text/white_space.h"

namespace quorvel::documents {

namespace {

using regex::Regex;
using regex::RegexFlags;
using regex::RegexMatch;
using regex::toUtf16;
using regex::toUtf8;

constexpr std::int64_t kMicrosPerDay = 86'400'000'000LL;
constexpr int kMinYear = 1900;
constexpr int kMaxYear = 2200;
// Two-digit years below this are 20xx, the others 19xx.
constexpr int kCenturyPivot = 70;
constexpr std::size_t kPlaceholderTitleLength = 4;
constexpr std::int64_t kUrgentRenewalDays = 30;
constexpr std::int64_t kHighRenewalDays = 90;
constexpr std::size_t kLongTextLength = 80;

using Phrases = std::initializer_list<std::u16string_view>;

// Whether the text holds any of the phrases as a plain substring.
bool hasAny(std::u16string_view text, Phrases phrases) {
    return std::any_of(phrases.begin(), phrases.end(),
                       [text](std::u16string_view phrase) { return text.find(phrase) != std::u16string_view::npos; });
}

std::u16string caseMapped(std::u16string_view text, bool upper) {
    if (text.empty()) {
        return {};
    }
    const auto map = [upper](char16_t* out, std::int32_t capacity, std::u16string_view source, UErrorCode* status) {
        const auto* units = source.data();
        const auto length = static_cast<std::int32_t>(source.size());
        return upper ? u_strToUpper(out, capacity, units, length, "", status)
                     : u_strToLower(out, capacity, units, length, "", status);
    };
    std::u16string result(text.size(), u'\0');
    UErrorCode status = U_ZERO_ERROR;
    std::int32_t length = map(result.data(), static_cast<std::int32_t>(result.size()), text, &status);
    if (status == U_BUFFER_OVERFLOW_ERROR) {
        result.assign(static_cast<std::size_t>(length), u'\0');
        status = U_ZERO_ERROR;
        length = map(result.data(), static_cast<std::int32_t>(result.size()), text, &status);
    }
    if (U_FAILURE(status)) {
        return std::u16string(text);
    }
    result.resize(static_cast<std::size_t>(length));
    return result;
}

bool isTrimmed(char16_t unit) { return text::isUnicodeWhiteSpace(unit); }

std::u16string_view trimmed(std::u16string_view text) {
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && isTrimmed(text[begin])) {
        ++begin;
    }
    while (end > begin && isTrimmed(text[end - 1])) {
        --end;
    }
    return text.substr(begin, end - begin);
}

// Title, a line break and the raw text, lower-cased, every line break one blank.
std::u16string normalized(std::string_view title, const std::optional<std::string>& rawText) {
    std::string joined(title);
    joined += '\n';
    if (rawText) {
        joined += *rawText;
    }
    const std::u16string lower = caseMapped(toUtf16(joined), false);
    std::u16string text;
    text.reserve(lower.size());
    for (std::size_t i = 0; i < lower.size(); ++i) {
        if (lower[i] == u'\r' && i + 1 < lower.size() && lower[i + 1] == u'\n') {
            continue;  // \r\n is one line break: the \n below gives its blank
        }
        text.push_back(lower[i] == u'\r' || lower[i] == u'\n' ? u' ' : lower[i]);
    }
    return text;
}

// The matches of a pattern; none when a search hits the engine's limits.
std::vector<RegexMatch> matchesOf(const Regex& pattern, std::u16string_view text) {
    try {
        return pattern.findAll(text);
    } catch (const regex::RegexError&) {
        return {};
    }
}

// The text from kContextRadius characters before the match to as many after it, trimmed.
std::string contextAround(std::u16string_view text, const RegexMatch& match) {
    const std::size_t radius = DocumentMemoryService::kContextRadius;
    const std::size_t start = match.start() > radius ? match.start() - radius : 0;
    const std::size_t end = std::min(text.size(), match.end() + radius);
    return toUtf8(trimmed(text.substr(start, end - start)));
}

struct Candidate {
    DocumentType type;
    Phrases phrases;
};

DocumentType detectType(std::u16string_view text, DocumentType given) {
    if (given != DocumentType::other) {
        return given;
    }
    const std::array<Candidate, 7> candidates{{
        {DocumentType::invoice, {u"invoice", u"amount due", u"invoice number", u"bill to"}},
        {DocumentType::receipt, {u"receipt", u"subtotal", u"total paid", u"transaction"}},
        {DocumentType::contract, {u"agreement", u"contract", u"party", u"terms and conditions", u"signature"}},
        {DocumentType::id, {u"passport", u"driver license", u"national id", u"identity card", u"date of birth"}},
        {DocumentType::certificate, {u"certificate", u"certifies", u"awarded", u"license number"}},
        {DocumentType::form, {u"application form", u"form", u"required field", u"applicant"}},
        {DocumentType::letter, {u"dear ", u"sincerely", u"regards", u"to whom it may concern"}},
    }};
    DocumentType best = DocumentType::other;
    std::size_t bestCount = 0;
    for (const Candidate& candidate : candidates) {
        const auto count = static_cast<std::size_t>(
            std::count_if(candidate.phrases.begin(), candidate.phrases.end(), [text](std::u16string_view phrase) {
                return text.find(phrase) != std::u16string_view::npos;
            }));
        if (count > bestCount) {
            best = candidate.type;
            bestCount = count;
        }
    }
    return best;
}

std::string categoryFor(DocumentType type, std::u16string_view text) {
    if (hasAny(text, {u"passport", u"visa", u"travel", u"boarding"})) {
        return "travel";
    }
    if (hasAny(text, {u"insurance", u"policy", u"claim"})) {
        return "insurance";
    }
    if (hasAny(text, {u"medical", u"hospital", u"clinic", u"patient"})) {
        return "medical";
    }
    if (hasAny(text, {u"school", u"university", u"student", u"transcript"})) {
        return "education";
    }
    if (hasAny(text, {u"salary", u"employment", u"employer", u"job"})) {
        return "work";
    }
    if (hasAny(text, {u"tax", u"bank", u"payment", u"invoice", u"receipt"}) || type == DocumentType::invoice ||
        type == DocumentType::receipt) {
        return "finance";
    }
    switch (type) {
        case DocumentType::contract:
        case DocumentType::form:
            return "legal";
        case DocumentType::id:
        case DocumentType::certificate:
            return "identity";
        case DocumentType::letter:
            return "correspondence";
        default:
            return "general";
    }
}

std::optional<int> numberOf(std::string_view digits) {
    int value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error != std::errc() || end != digits.data() + digits.size()) {
        return std::nullopt;
    }
    return value;
}

std::optional<int> monthNumber(std::string_view word) {
    static constexpr std::array<std::string_view, 12> kMonths{"jan", "feb", "mar", "apr", "may", "jun",
                                                              "jul", "aug", "sep", "oct", "nov", "dec"};
    const std::string prefix = toUtf8(caseMapped(toUtf16(word), false)).substr(0, 3);
    for (std::size_t i = 0; i < kMonths.size(); ++i) {
        if (kMonths[i] == prefix) {
            return static_cast<int>(i) + 1;
        }
    }
    return std::nullopt;
}

// Local midnight of that day as an instant; none for a day that does not exist (never rolled
// over into the next month) or a year outside kMinYear..kMaxYear.
std::optional<DocumentDateTime> safeDate(int year, std::optional<int> month, std::optional<int> day,
                                         const LocalTimeZone& zone) {
    using namespace std::chrono;
    if (!month || !day || year < kMinYear || year > kMaxYear || *month < 1 || *month > 12 || *day < 1) {
        return std::nullopt;
    }
    const year_month_day date{std::chrono::year(year), std::chrono::month(static_cast<unsigned>(*month)),
                              std::chrono::day(static_cast<unsigned>(*day))};
    if (!date.ok()) {
        return std::nullopt;
    }
    const DocumentDateTime asUtc = time_point_cast<microseconds>(sys_days(date));
    // The offset at the guess, then at the corrected instant (a zone change near midnight).
    const DocumentDateTime guess = asUtc - zone.utcOffsetAt(asUtc);
    return asUtc - zone.utcOffsetAt(guess);
}

struct DateScan {
    const Regex& numericWhole;
    const Regex& monthWhole;
    const LocalTimeZone& zone;

    std::optional<DocumentDateTime> parse(std::u16string_view matched) const {
        if (const auto numeric = numericWhole.firstMatch(matched)) {
            const auto a = numberOf(numeric->group(1));
            const auto b = numberOf(numeric->group(2));
            auto year = numberOf(numeric->group(3));
            if (!a || !b || !year) {
                return std::nullopt;
            }
            if (*year < 100) {
                *year += *year < kCenturyPivot ? 2000 : 1900;
            }
            // Month first unless the first number cannot be a month.
            return *a <= 12 ? safeDate(*year, a, b, zone) : safeDate(*year, b, a, zone);
        }
        if (const auto named = monthWhole.firstMatch(matched)) {
            const auto year = numberOf(named->group(3));
            if (!year) {
                return std::nullopt;
            }
            return safeDate(*year, monthNumber(named->group(1)), numberOf(named->group(2)), zone);
        }
        return std::nullopt;
    }
};

DocumentMemoryDateKind dateKindOf(std::u16string_view context) {
    if (hasAny(context, {u"expiry", u"expires", u"expiration", u"valid until"})) {
        return DocumentMemoryDateKind::expiry;
    }
    if (hasAny(context, {u"due", u"deadline", u"pay by"})) {
        return DocumentMemoryDateKind::due;
    }
    if (hasAny(context, {u"issued", u"date of issue"})) {
        return DocumentMemoryDateKind::issued;
    }
    if (hasAny(context, {u"birth", u"dob"})) {
        return DocumentMemoryDateKind::birth;
    }
    return DocumentMemoryDateKind::mentioned;
}

std::vector<DocumentMemoryDate> extractDates(std::u16string_view text, const Regex& numeric, const Regex& named,
                                             const DateScan& scan) {
    std::vector<DocumentMemoryDate> dates;
    for (const Regex* pattern : {&numeric, &named}) {
        for (const RegexMatch& match : matchesOf(*pattern, text)) {
            const std::u16string source = match.group16(0);
            std::optional<DocumentDateTime> value;
            try {
                value = scan.parse(source);
            } catch (const regex::RegexError&) {
                value.reset();
            }
            if (!value) {
                continue;
            }
            const std::string context = contextAround(text, match);
            dates.push_back(DocumentMemoryDate{*value, toUtf8(source), context, dateKindOf(toUtf16(context))});
        }
    }
    return dates;
}

std::optional<DocumentDateTime> pickExpiryDate(const std::vector<DocumentMemoryDate>& dates, DocumentType type,
                                               DocumentDateTime now) {
    for (const auto& date : dates) {
        if (date.kind == DocumentMemoryDateKind::expiry) {
            return date.value;
        }
    }
    if (type != DocumentType::id && type != DocumentType::certificate) {
        return std::nullopt;
    }
    std::optional<DocumentDateTime> earliest;
    for (const auto& date : dates) {
        if (date.value > now && (!earliest || date.value < *earliest)) {
            earliest = date.value;
        }
    }
    return earliest;
}

std::optional<std::string> currencyOf(const RegexMatch& match) {
    if (const std::string code = match.group(1); !code.empty()) {
        return toUtf8(caseMapped(toUtf16(code), true));
    }
    const std::u16string symbol = match.group16(2);
    if (symbol == u"$") {
        return "USD";
    }
    if (symbol == u"€") {
        return "EUR";
    }
    if (symbol == u"£") {
        return "GBP";
    }
    if (symbol == u"₦") {
        return "NGN";
    }
    return std::nullopt;
}

std::optional<double> amountOf(std::string number) {
    std::erase(number, ',');
    double value = 0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    if (error != std::errc() || end != number.data() + number.size() || !(value > 0)) {
        return std::nullopt;
    }
    return value;
}

std::vector<DocumentMemoryAmount> extractAmounts(std::u16string_view text, const Regex& pattern) {
    std::vector<DocumentMemoryAmount> amounts;
    for (const RegexMatch& match : matchesOf(pattern, text)) {
        const std::optional<double> value = amountOf(match.group(3));
        if (!value) {
            continue;
        }
        const std::string context = contextAround(text, match);
        const bool namesCurrency = !match.group(1).empty() || !match.group(2).empty();
        if (!namesCurrency && !hasAny(toUtf16(context), {u"amount due", u"balance due", u"total", u"subtotal",
                                                        u"payment", u"paid", u"price", u"cost"})) {
            continue;
        }
        amounts.push_back(DocumentMemoryAmount{*value, toUtf8(trimmed(match.group16(0))), currencyOf(match), context});
        if (amounts.size() == DocumentMemoryService::kMaxAmounts) {
            break;
        }
    }
    return amounts;
}

void addUnique(std::vector<std::string>& list, std::string value) {
    if (list.size() < DocumentMemoryService::kMaxEntities && std::find(list.begin(), list.end(), value) == list.end()) {
        list.push_back(std::move(value));
    }
}

DocumentMemoryEntities extractEntities(std::u16string_view text, const Regex& email, const Regex& phone,
                                       const Regex& documentNumber) {
    DocumentMemoryEntities entities;
    for (const RegexMatch& match : matchesOf(email, text)) {
        addUnique(entities.emails, match.group(0));
    }
    for (const RegexMatch& match : matchesOf(phone, text)) {
        addUnique(entities.phones, toUtf8(trimmed(match.group16(0))));
    }
    for (const RegexMatch& match : matchesOf(documentNumber, text)) {
        addUnique(entities.documentNumbers, toUtf8(caseMapped(match.group16(1), true)));
    }
    return entities;
}

std::vector<std::string> buildTags(std::u16string_view text, DocumentType type, const std::string& category,
                                   bool hasExpiry, bool hasAmounts, const std::optional<DocumentMap>& extractedData) {
    std::set<std::string> tags{"memory:v1", category, std::string(documentTypeName(type))};
    if (hasExpiry) {
        tags.insert("expires");
    }
    if (hasAmounts) {
        tags.insert("money");
    }
    if (hasAny(text, {u"signature", u"sign here", u"signed by"})) {
        tags.insert("signature");
    }
    if (hasAny(text, {u"urgent", u"deadline", u"overdue"})) {
        tags.insert("urgent");
    }
    if (extractedData && !extractedData->empty()) {
        tags.insert("extracted");
    }
    std::vector<std::string> sorted;
    for (const auto& tag : tags) {
        if (!trimmed(toUtf16(tag)).empty()) {
            sorted.push_back(tag);
        }
    }
    return sorted;
}

std::vector<DocumentMemoryAction> buildActions(std::u16string_view text, DocumentType type,
                                               std::optional<DocumentDateTime> expiry, bool hasAmounts,
                                               DocumentDateTime now) {
    std::vector<DocumentMemoryAction> actions;
    if (expiry) {
        const std::int64_t days = (*expiry - now).count() / kMicrosPerDay;
        const DocumentMemoryPriority priority = days <= kUrgentRenewalDays ? DocumentMemoryPriority::urgent
                                                : days <= kHighRenewalDays ? DocumentMemoryPriority::high
                                                                           : DocumentMemoryPriority::medium;
        actions.push_back({"renew-document", days > 0 ? "Track renewal deadline" : "Renew expired document",
                           "renewal", priority, expiry, "An expiry date was detected in this document."});
    }
    if (type == DocumentType::contract || hasAny(text, {u"signature", u"sign here"})) {
        actions.push_back({"review-and-sign", "Review signature requirements", "signature",
                           DocumentMemoryPriority::high, std::nullopt, "Contract or signature language was detected."});
    }
    if (type == DocumentType::invoice || hasAny(text, {u"amount due", u"balance due", u"payment due"})) {
        actions.push_back({"check-payment-status", "Check payment status", "payment", DocumentMemoryPriority::high,
                           std::nullopt, "Invoice or payment language was detected."});
    } else if (type == DocumentType::receipt && hasAmounts) {
        actions.push_back({"categorize-expense", "Categorize expense", "expense", DocumentMemoryPriority::medium,
                           std::nullopt, "A receipt with monetary values was detected."});
    }
    if (type == DocumentType::form || hasAny(text, {u"required", u"applicant", u"fill out"})) {
        actions.push_back({"complete-form", "Check missing form fields", "form", DocumentMemoryPriority::medium,
                           std::nullopt, "Form language was detected."});
    }
    return actions;
}

double confidenceOf(DocumentType given, DocumentType detected, std::size_t textLength, bool hasDates,
                    bool hasAmounts) {
    double score = given == DocumentType::other ? 0.45 : 0.63;
    if (detected != DocumentType::other) {
        score += 0.16;
    }
    if (textLength > kLongTextLength) {
        score += 0.08;
    }
    if (hasDates) {
        score += 0.06;
    }
    if (hasAmounts) {
        score += 0.05;
    }
    return std::clamp(score, 0.2, 0.96);
}

std::optional<std::string> titleSuggestion(std::string_view title, DocumentType type,
                                           const std::vector<std::string>& documentNumbers) {
    const std::u16string whole = toUtf16(title);
    const std::u16string_view clean = trimmed(whole);
    if (clean.size() > kPlaceholderTitleLength && !clean.starts_with(u"IMG_")) {
        return std::nullopt;
    }
    const std::string name(documentTypeName(type));
    if (!documentNumbers.empty()) {
        return toUtf8(caseMapped(toUtf16(name), true)) + " " + documentNumbers.front();
    }
    return name;
}

}  // namespace

DocumentMemoryService::DocumentMemoryService(const WallClock& clock, const LocalTimeZone& zone)
    : clock_(clock),
      zone_(zone),
      numericDate_(R"(\b(\d{1,2})[/-](\d{1,2})[/-](\d{2,4})\b)"),
      monthDate_(R"(\b(jan(?:uary)?|feb(?:ruary)?|mar(?:ch)?|apr(?:il)?|may|jun(?:e)?|jul(?:y)?|aug(?:ust)?)"
                 R"(|sep(?:t(?:ember)?)?|oct(?:ober)?|nov(?:ember)?|dec(?:ember)?)\s+(\d{1,2}),?\s+(\d{4})\b)"),
      numericDateWhole_(R"(^(\d{1,2})[/-](\d{1,2})[/-](\d{2,4})$)"),
      monthDateWhole_(R"(^(\w+)\s+(\d{1,2}),?\s+(\d{4})$)"),
      amount_(R"((?:(usd|eur|gbp|ngn|cad|aud)\s*)?([$€£₦])?\s?(\d{1,3}(?:,\d{3})*(?:\.\d{2})?|\d+(?:\.\d{2})?))"),
      email_(R"(\b[A-Z0-9._%+-]+@[A-Z0-9.-]+\.[A-Z]{2,}\b)", RegexFlags{.caseInsensitive = true}),
      phone_(R"(\b(?:\+?\d[\d\s().-]{7,}\d)\b)"),
      documentNumber_(R"(\b(?:no\.?|number|id|passport|invoice)[:#\s-]*([a-z0-9-]{5,})\b)",
                      RegexFlags{.caseInsensitive = true}) {}

const DocumentMemoryService& DocumentMemoryService::shared() {
    static const SystemWallClock clock;
    static const SystemLocalTimeZone zone;
    static const DocumentMemoryService service(clock, zone);
    return service;
}

DocumentMemoryRecord DocumentMemoryService::buildMemory(DocumentType type, std::optional<std::int64_t> fileSize,
                                                        std::optional<std::string> mimeType,
                                                        std::optional<std::string> rawText, std::string_view title,
                                                        const std::optional<DocumentMap>& extractedData) const {
    const DocumentDateTime now = clock_.now();
    const std::u16string text = normalized(title, rawText);

    DocumentMemoryRecord record;
    record.generatedAt = now;
    record.documentType = detectType(text, type);
    record.category = categoryFor(record.documentType, text);
    record.dates = extractDates(text, numericDate_, monthDate_, DateScan{numericDateWhole_, monthDateWhole_, zone_});
    record.expiryDate = pickExpiryDate(record.dates, record.documentType, now);
    record.amounts = extractAmounts(text, amount_);
    record.entities = extractEntities(text, email_, phone_, documentNumber_);
    record.tags = buildTags(text, record.documentType, record.category, record.expiryDate.has_value(),
                            !record.amounts.empty(), extractedData);
    record.actions = buildActions(text, record.documentType, record.expiryDate, !record.amounts.empty(), now);

    DocumentMemorySignals& signals = record.signals;
    signals.hasText = !trimmed(text).empty();
    signals.textLength = static_cast<std::int64_t>(text.size());
    signals.hasAmounts = !record.amounts.empty();
    signals.hasDates = !record.dates.empty();
    signals.hasExpiry = record.expiryDate.has_value();
    signals.hasSignatureLanguage = hasAny(text, {u"signature", u"signed", u"signer", u"execute", u"agreement"});
    signals.hasPaymentLanguage = hasAny(text, {u"payment", u"invoice", u"amount due", u"balance due", u"paid"});
    signals.mimeType = std::move(mimeType);
    signals.fileSize = fileSize;

    record.confidence =
        confidenceOf(type, record.documentType, text.size(), !record.dates.empty(), !record.amounts.empty());
    record.titleSuggestion = titleSuggestion(title, record.documentType, record.entities.documentNumbers);
    return record;
}

}  // namespace quorvel::documents
