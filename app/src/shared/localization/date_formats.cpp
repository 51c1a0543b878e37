#include "shared/localization/date_formats.h"

#include <unicode/dtptngen.h>
#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>
#include <unicode/ures.h>

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <string_view>

#include "l10n/app_language.h"

namespace quorvel {

namespace {

using namespace std::chrono;

constexpr std::string_view kFallbackLocale = "en";
// What the formatting default reads as when it was never set.
constexpr std::string_view kUnsetLocaleTag = "en_US";
// 1 January 2024 was a Monday.
constexpr sys_days kFirstMonday = sys_days(year{2024} / January / 1);
// CLDR 42 puts a narrow no-break space before the day period ("3:07\u202FPM"); the app's
// formats use a plain space there.
constexpr char16_t kNarrowNoBreakSpace = 0x202F;

// Whether ICU has locale data for the tag itself or a parent other than the root.
bool hasDateData(const std::string& tag) {
    UErrorCode status = U_ZERO_ERROR;
    UResourceBundle* bundle = ures_open(nullptr, tag.c_str(), &status);
    ures_close(bundle);
    return U_SUCCESS(status) && status != U_USING_DEFAULT_WARNING;
}

std::unique_ptr<icu::SimpleDateFormat> buildFormat(std::string tag, std::initializer_list<const char*> skeletons) {
    std::replace(tag.begin(), tag.end(), '-', '_');
    if (tag.empty() || !hasDateData(tag)) {
        return nullptr;
    }
    // Dates are Gregorian whatever the locale's preferred calendar (Thai would count in
    // Buddhist years otherwise).
    const icu::Locale locale((tag + "@calendar=gregorian").c_str());
    if (locale.isBogus()) {
        return nullptr;
    }
    UErrorCode status = U_ZERO_ERROR;
    const std::unique_ptr<icu::DateTimePatternGenerator> generator(
        icu::DateTimePatternGenerator::createInstance(locale, status));
    if (U_FAILURE(status)) {
        return nullptr;
    }
    icu::UnicodeString pattern;
    for (const char* skeleton : skeletons) {
        if (!pattern.isEmpty()) {
            pattern += u' ';
        }
        pattern += generator->getBestPattern(icu::UnicodeString(skeleton, -1, US_INV), status);
    }
    auto format = std::make_unique<icu::SimpleDateFormat>(pattern, locale, status);
    if (U_FAILURE(status)) {
        return nullptr;
    }
    format->adoptTimeZone(icu::TimeZone::getGMT()->clone());
    return format;
}

// Only building the format falls back to English; formatting itself is not guarded.
std::string formatWith(local_seconds when, std::initializer_list<const char*> skeletons) {
    std::string tag = currentAppLanguageTag();
    if (tag.empty()) {
        tag = kUnsetLocaleTag;
    }
    std::unique_ptr<icu::SimpleDateFormat> format = buildFormat(tag, skeletons);
    if (format == nullptr) {
        format = buildFormat(std::string(kFallbackLocale), skeletons);
    }
    const auto millis = static_cast<UDate>(duration_cast<milliseconds>(when.time_since_epoch()).count());
    icu::UnicodeString text;
    format->format(millis, text);
    text.findAndReplace(icu::UnicodeString(kNarrowNoBreakSpace), icu::UnicodeString(u' '));
    std::string out;
    text.toUTF8String(out);
    return out;
}

}  // namespace

std::string formatDayMonthYear(local_seconds when) { return formatWith(when, {"yMMMd"}); }

std::string formatDayMonthYearTime(local_seconds when) { return formatWith(when, {"yMMMd", "jm"}); }

std::string formatDayWithWeekday(local_seconds when) { return formatWith(when, {"yMMMEd"}); }

std::string formatTimeOfDay(local_seconds when) { return formatWith(when, {"jm"}); }

std::string formatDayMonth(local_seconds when) { return formatWith(when, {"MMMd"}); }

std::string weekdayLongName(int weekday) {
    const sys_days day = kFirstMonday + days{weekday - 1};
    return formatWith(local_seconds(day.time_since_epoch()), {"EEEE"});
}

local_seconds toLocalTime(system_clock::time_point when) {
    const std::unique_ptr<icu::TimeZone> zone(icu::TimeZone::createDefault());
    const auto millis = static_cast<UDate>(duration_cast<milliseconds>(when.time_since_epoch()).count());
    std::int32_t rawOffset = 0;
    std::int32_t dstOffset = 0;
    UErrorCode status = U_ZERO_ERROR;
    zone->getOffset(millis, false, rawOffset, dstOffset, status);
    const auto offset = U_SUCCESS(status) ? milliseconds(rawOffset + dstOffset) : milliseconds(0);
    return local_seconds(duration_cast<seconds>(when.time_since_epoch() + offset));
}

}  // namespace quorvel
