#pragma once
// The days that review counts in: local calendar days that begin at 04:00, so that a session
// late at night belongs to the day before. A day is a number, days since 1970-01-01, and an
// entry due on a day is due from its start, whatever the hour.

#include <ctime>
#include <optional>
#include <string>
#include <string_view>

namespace wordlark {

inline constexpr int reviewDayStartHour = 4;

// The review day of a local date and hour.
int reviewDayOfLocal(int year, int month, int day, int hour);

// The review day of `time` in the local time zone.
int reviewDayAt(std::time_t time);

// The review day of a time as the history writes it (isoLocalTime), taken in the local time the
// line was written in; none for a text of another form.
std::optional<int> reviewDayOfHistoryTime(std::string_view time);

// The date that begins the review day: "2027-01-03".
std::string reviewDayText(int day);

}  // namespace wordlark
