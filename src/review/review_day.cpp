#include "review/review_day.hpp"

#include <array>
#include <cstdio>

namespace wordlark {

namespace {

// Days since 1970-01-01 of a date of the proleptic Gregorian calendar, and back (the well-known
// era arithmetic: 400 years are 146097 days).
int daysFromCivil(int year, int month, int day) {
    year -= month <= 2 ? 1 : 0;
    const int era = (year >= 0 ? year : year - 399) / 400;
    const int yearOfEra = year - era * 400;
    const int dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

struct Civil {
    int year;
    int month;
    int day;
};

Civil civilFromDays(int days) {
    days += 719468;
    const int era = (days >= 0 ? days : days - 146096) / 146097;
    const int dayOfEra = days - era * 146097;
    const int yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const int dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const int shifted = (5 * dayOfYear + 2) / 153;
    const int day = dayOfYear - (153 * shifted + 2) / 5 + 1;
    const int month = shifted < 10 ? shifted + 3 : shifted - 9;
    const int year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
    return {year, month, day};
}

// The number of `count` digits at `text[at]`, or -1.
int digitsAt(std::string_view text, std::size_t at, std::size_t count) {
    int value = 0;
    for (std::size_t i = at; i < at + count; ++i) {
        if (text[i] < '0' || text[i] > '9') {
            return -1;
        }
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

}  // namespace

int reviewDayOfLocal(int year, int month, int day, int hour) {
    return daysFromCivil(year, month, day) - (hour < reviewDayStartHour ? 1 : 0);
}

int reviewDayAt(std::time_t time) {
    std::tm local{};
    localtime_r(&time, &local);
    return reviewDayOfLocal(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour);
}

std::optional<int> reviewDayOfHistoryTime(std::string_view time) {
    // "2025-03-01T14:05:09+01:00": the date and the hour are all a day needs.
    if (time.size() < 13 || time[4] != '-' || time[7] != '-' || time[10] != 'T') {
        return std::nullopt;
    }
    const int year = digitsAt(time, 0, 4);
    const int month = digitsAt(time, 5, 2);
    const int day = digitsAt(time, 8, 2);
    const int hour = digitsAt(time, 11, 2);
    if (year < 0 || month < 1 || month > 12 || day < 1 || day > 31 || hour < 0 || hour > 23) {
        return std::nullopt;
    }
    return reviewDayOfLocal(year, month, day, hour);
}

std::string reviewDayText(int day) {
    const Civil date = civilFromDays(day);
    std::array<char, 40> text{};
    std::snprintf(text.data(), text.size(), "%04d-%02d-%02d", date.year, date.month, date.day);
    return text.data();
}

}  // namespace wordlark
