#include "features/search/data/parsed_query.h"

#include <cmath>
#include <cstdio>
#include <sstream>

namespace quorvel::search {
namespace {

constexpr long long kSecondsPerDay = 86'400;

// Days since 1970-01-01 of a proleptic Gregorian date (month 1 to 12, any day count).
long long daysFromCivil(long long year, long long month, long long day) {
    year -= month <= 2 ? 1 : 0;
    const long long era = (year >= 0 ? year : year - 399) / 400;
    const long long yearOfEra = year - era * 400;
    const long long dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5;
    const long long dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146'097 + dayOfEra - 719'468 + (day - 1);
}

void civilFromDays(long long days, int& year, int& month, int& day) {
    days += 719'468;
    const long long era = (days >= 0 ? days : days - 146'096) / 146'097;
    const long long dayOfEra = days - era * 146'097;
    const long long yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36'524 - dayOfEra / 146'096) / 365;
    const long long dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const long long monthIndex = (5 * dayOfYear + 2) / 153;
    day = static_cast<int>(dayOfYear - (153 * monthIndex + 2) / 5 + 1);
    month = static_cast<int>(monthIndex < 10 ? monthIndex + 3 : monthIndex - 9);
    year = static_cast<int>(yearOfEra + era * 400 + (month <= 2 ? 1 : 0));
}

long long floorDiv(long long value, long long divisor) {
    const long long quotient = value / divisor;
    return (value % divisor != 0 && (value < 0) != (divisor < 0)) ? quotient - 1 : quotient;
}

std::string yearText(int year) {
    char buffer[16];
    if (year < 0) {
        std::snprintf(buffer, sizeof buffer, "-%06d", -year);
    } else {
        std::snprintf(buffer, sizeof buffer, year > 9999 ? "+%06d" : "%04d", year);
    }
    return buffer;
}

// A bound without decimals, halves away from zero.
std::string wholeNumber(double value) {
    if (std::isnan(value)) {
        return "NaN";
    }
    if (std::isinf(value)) {
        return value > 0 ? "Infinity" : "-Infinity";
    }
    char buffer[400];
    std::snprintf(buffer, sizeof buffer, "%.0f", std::round(value));
    return buffer;
}

void writeList(std::ostringstream& out, const std::vector<std::string>& items) {
    out << '[';
    for (std::size_t index = 0; index < items.size(); ++index) {
        out << (index > 0 ? ", " : "") << items[index];
    }
    out << ']';
}

void combine(std::size_t& seed, std::size_t value) { seed ^= value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2); }

}  // namespace

QueryDateTime QueryDateTime::normalized(int year, int month, int day, int hour, int minute, int second) {
    const long long monthIndex = static_cast<long long>(year) * 12 + (month - 1);
    const long long wholeYear = floorDiv(monthIndex, 12);
    const long long monthOfYear = monthIndex - wholeYear * 12 + 1;
    const long long days = daysFromCivil(wholeYear, monthOfYear, 1) + (day - 1);
    return fromSecondsSinceEpoch(days * kSecondsPerDay + hour * 3600LL + minute * 60LL + second);
}

long long QueryDateTime::secondsSinceEpoch() const {
    return daysFromCivil(year, month, day) * kSecondsPerDay + hour * 3600LL + minute * 60LL + second;
}

QueryDateTime QueryDateTime::fromSecondsSinceEpoch(long long seconds) {
    const long long days = floorDiv(seconds, kSecondsPerDay);
    const long long secondOfDay = seconds - days * kSecondsPerDay;
    QueryDateTime moment;
    civilFromDays(days, moment.year, moment.month, moment.day);
    moment.hour = static_cast<int>(secondOfDay / 3600);
    moment.minute = static_cast<int>(secondOfDay % 3600 / 60);
    moment.second = static_cast<int>(secondOfDay % 60);
    return moment;
}

std::string QueryDateTime::dateText() const {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "-%02d-%02d", month, day);
    return yearText(year) + buffer;
}

std::string QueryDateTime::toIso8601() const {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "T%02d:%02d:%02d.000", hour, minute, second);
    return dateText() + buffer;
}

std::string QueryDateRange::label() const { return start.dateText() + " \u2192 " + end.dateText(); }

std::string AmountRange::label() const {
    if (min && max) {
        return "$" + wholeNumber(*min) + "\u2013$" + wholeNumber(*max);
    }
    if (min) {
        return "> $" + wholeNumber(*min);
    }
    if (max) {
        return "< $" + wholeNumber(*max);
    }
    return "";
}

bool ParsedQuery::hasStructuredFilters() const {
    return fields_.dateRange || fields_.amountRange || fields_.docType || fields_.personName ||
           fields_.actionIntent || !fields_.tags.empty();
}

nlohmann::ordered_json ParsedQuery::toJson() const {
    nlohmann::ordered_json json;
    json["raw_query"] = fields_.rawQuery;
    json["keywords"] = fields_.keywords;
    if (fields_.dateRange) {
        json["date_range"] = {{"start", fields_.dateRange->start.toIso8601()},
                              {"end", fields_.dateRange->end.toIso8601()}};
    }
    if (fields_.amountRange) {
        nlohmann::ordered_json amount = nlohmann::ordered_json::object();
        if (fields_.amountRange->min) {
            amount["min"] = *fields_.amountRange->min;
        }
        if (fields_.amountRange->max) {
            amount["max"] = *fields_.amountRange->max;
        }
        json["amount_range"] = std::move(amount);
    }
    if (fields_.docType) {
        json["doc_type"] = std::string(documents::documentTypeName(*fields_.docType));
    }
    json["tags"] = fields_.tags;
    if (fields_.personName) {
        json["person_name"] = *fields_.personName;
    }
    if (fields_.actionIntent) {
        json["action_intent"] = std::string(queryActionIntentName(*fields_.actionIntent));
    }
    json["filter_labels"] = fields_.filterLabels;
    json["ai_enriched"] = fields_.aiEnriched;
    json["confidence"] = fields_.confidence;
    return json;
}

std::string ParsedQuery::toString() const {
    std::ostringstream out;
    out << "ParsedQuery(rawQuery: " << fields_.rawQuery << ", keywords: ";
    writeList(out, fields_.keywords);
    out << ", dateRange: ";
    if (fields_.dateRange) {
        out << "QueryDateRange(start: " << fields_.dateRange->start.toIso8601()
            << ", end: " << fields_.dateRange->end.toIso8601() << ')';
    } else {
        out << "null";
    }
    out << ", amountRange: ";
    if (fields_.amountRange) {
        out << "AmountRange(min: " << (fields_.amountRange->min ? std::to_string(*fields_.amountRange->min) : "null")
            << ", max: " << (fields_.amountRange->max ? std::to_string(*fields_.amountRange->max) : "null") << ')';
    } else {
        out << "null";
    }
    out << ", docType: " << (fields_.docType ? documents::documentTypeName(*fields_.docType) : "null") << ", tags: ";
    writeList(out, fields_.tags);
    out << ", personName: " << fields_.personName.value_or("null")
        << ", actionIntent: " << (fields_.actionIntent ? search::toString(*fields_.actionIntent) : "null")
        << ", filterLabels: ";
    writeList(out, fields_.filterLabels);
    out << ", aiEnriched: " << (fields_.aiEnriched ? "true" : "false") << ", confidence: " << fields_.confidence
        << ')';
    return out.str();
}

std::size_t ParsedQuery::hash() const {
    std::size_t seed = std::hash<std::string>{}(fields_.rawQuery);
    const auto combineList = [&seed](const std::vector<std::string>& items) {
        combine(seed, items.size());
        for (const std::string& item : items) {
            combine(seed, std::hash<std::string>{}(item));
        }
    };
    combineList(fields_.keywords);
    combine(seed, fields_.dateRange ? std::hash<long long>{}(fields_.dateRange->start.secondsSinceEpoch() * 31 +
                                                              fields_.dateRange->end.secondsSinceEpoch())
                                    : 0);
    if (fields_.amountRange) {
        combine(seed, std::hash<std::optional<double>>{}(fields_.amountRange->min));
        combine(seed, std::hash<std::optional<double>>{}(fields_.amountRange->max));
    }
    combine(seed, fields_.docType ? static_cast<std::size_t>(*fields_.docType) + 1 : 0);
    combineList(fields_.tags);
    combine(seed, std::hash<std::optional<std::string>>{}(fields_.personName));
    combine(seed, fields_.actionIntent ? static_cast<std::size_t>(*fields_.actionIntent) + 1 : 0);
    combineList(fields_.filterLabels);
    combine(seed, fields_.aiEnriched ? 1 : 2);
    combine(seed, std::hash<double>{}(fields_.confidence));
    return seed;
}

}  // namespace quorvel::search
