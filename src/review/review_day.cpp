#include "review/review_day.hpp"

#include <array>
#include <chrono>
#include <cstdio>

namespace wordlark {

namespace {

// Days since 1970-01-01 of a date of the Gregorian calendar. A day past its month's end (the
// 31st of April) counts on into the next month, as the calendar's arithmetic defines it.
int daysFromCivil(int year, int month, int day) {
    const std::chrono::year_month_day date{std::chrono::year{year},
                                           std::chrono::month{static_cast<unsigned>(month)},
                                           std::chrono::day{static_cast<unsigned>(day)}};
    return static_cast<int>(std::chrono::sys_days{date}.time_since_epoch().count());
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
    using namespace std::chrono;
    const year_month_day date{sys_days{days{day}}};
    std::array<char, 40> text{};
    std::snprintf(text.data(), text.size(), "%04d-%02u-%02u", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
    return text.data();
}

}  // namespace wordlark
