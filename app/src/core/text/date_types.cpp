#include "core/text/date_types.h"

namespace quorvel::text {

std::string_view toString(DateUnit unit) {
    switch (unit) {
        case DateUnit::day:
            return "DateUnit.day";
        case DateUnit::week:
            return "DateUnit.week";
        case DateUnit::month:
            return "DateUnit.month";
        case DateUnit::year:
            return "DateUnit.year";
    }
    return "DateUnit.day";
}

std::string_view toString(RelativeDate date) {
    switch (date) {
        case RelativeDate::today:
            return "RelativeDate.today";
        case RelativeDate::yesterday:
            return "RelativeDate.yesterday";
        case RelativeDate::thisWeek:
            return "RelativeDate.thisWeek";
        case RelativeDate::lastWeek:
            return "RelativeDate.lastWeek";
        case RelativeDate::thisMonth:
            return "RelativeDate.thisMonth";
        case RelativeDate::lastMonth:
            return "RelativeDate.lastMonth";
        case RelativeDate::thisYear:
            return "RelativeDate.thisYear";
        case RelativeDate::lastYear:
            return "RelativeDate.lastYear";
    }
    return "RelativeDate.today";
}

std::string_view toString(DatePreposition preposition) {
    switch (preposition) {
        case DatePreposition::since:
            return "DatePreposition.since";
        case DatePreposition::before:
            return "DatePreposition.before";
        case DatePreposition::after:
            return "DatePreposition.after";
        case DatePreposition::until:
            return "DatePreposition.until";
        case DatePreposition::within:
            return "DatePreposition.within";
    }
    return "DatePreposition.within";
}

}  // namespace quorvel::text
