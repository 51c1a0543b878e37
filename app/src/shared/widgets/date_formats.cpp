#include "shared/widgets/date_formats.h"

#include <unicode/dtptngen.h>
#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

#include <cstring>
#include <memory>

#include "l10n/app_language.h"

namespace quorvel::widgets {
namespace {

// ICU quietly substitutes the default locale for a language it has no data for; ask first.
bool hasDateData(const icu::Locale& locale) {
  const char* language = locale.getLanguage();
  if (locale.isBogus() || language == nullptr || *language == '\0') {
    return false;
  }
  int32_t count = 0;
  const icu::Locale* available = icu::DateFormat::getAvailableLocales(count);
  for (int32_t i = 0; i < count; ++i) {
    if (std::strcmp(available[i].getLanguage(), language) == 0) {
      return true;
    }
  }
  return false;
}

std::unique_ptr<icu::SimpleDateFormat> makeFormatter(const char* skeleton, const icu::Locale& locale) {
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::DateTimePatternGenerator> generator(
      icu::DateTimePatternGenerator::createInstance(locale, status));
  if (U_FAILURE(status)) {
    return nullptr;
  }
  const icu::UnicodeString pattern = generator->getBestPattern(icu::UnicodeString::fromUTF8(skeleton), status);
  if (U_FAILURE(status)) {
    return nullptr;
  }
  auto formatter = std::make_unique<icu::SimpleDateFormat>(pattern, locale, status);
  if (U_FAILURE(status)) {
    return nullptr;
  }
  formatter->adoptTimeZone(icu::TimeZone::getGMT()->clone());
  return formatter;
}

std::string format(const char* skeleton, std::chrono::local_seconds time, std::string_view languageCode) {
  // Gregorian whatever the language's preferred calendar (Thai would count Buddhist years).
  const icu::Locale locale((std::string(languageCode) + "@calendar=gregorian").c_str());
  auto formatter = hasDateData(locale) ? makeFormatter(skeleton, locale) : nullptr;
  if (!formatter) {
    formatter = makeFormatter(skeleton, icu::Locale("en@calendar=gregorian"));
  }
  if (!formatter) {
    return {};
  }
  const auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(time.time_since_epoch()).count();
  icu::UnicodeString text;
  formatter->format(static_cast<UDate>(millis), text);
  std::string out;
  text.toUTF8String(out);
  return out;
}

}  // namespace

std::string formatDayMonthWeekday(std::chrono::local_seconds time, std::string_view languageCode) {
  return format("MMMEd", time, languageCode);
}

std::string formatDayLong(std::chrono::local_seconds time, std::string_view languageCode) {
  return format("yMMMMEEEEd", time, languageCode);
}

std::string formatDayMonthWeekday(std::chrono::local_seconds time) {
  return formatDayMonthWeekday(time, currentLanguageCode());
}

std::string formatDayLong(std::chrono::local_seconds time) { return formatDayLong(time, currentLanguageCode()); }

}  // namespace quorvel::widgets
