// Review days: local calendar days that begin at 04:00, in the time zone of the test.

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include "review/review_day.hpp"

namespace wordlark {
namespace {

// Sets TZ for the life of the object, and puts back what was there.
class TimeZone {
public:
    explicit TimeZone(const char* zone) {
        if (const char* old = std::getenv("TZ")) {
            old_ = old;
        }
        setenv("TZ", zone, 1);
        tzset();
    }
    ~TimeZone() {
        if (old_) {
            setenv("TZ", old_->c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
    }
    TimeZone(const TimeZone&) = delete;
    TimeZone& operator=(const TimeZone&) = delete;

private:
    std::optional<std::string> old_;
};

std::time_t utcTime(int year, int month, int day, int hour, int minute, int second) {
    std::tm time{};
    time.tm_year = year - 1900;
    time.tm_mon = month - 1;
    time.tm_mday = day;
    time.tm_hour = hour;
    time.tm_min = minute;
    time.tm_sec = second;
    return timegm(&time);
}

struct DayCase {
    const char* zone;  // POSIX rules: no time zone database needed
    std::time_t time;
    const char* day;
};

TEST(ReviewDay, BeginsAtFourInTheLocalTimeZone) {
    const DayCase cases[] = {
        // Central Europe in winter, UTC+1: 03:59:59 local is still the day before.
        {"CET-1CEST,M3.5.0,M10.5.0/3", utcTime(2027, 1, 3, 2, 59, 59), "2027-01-02"},
        {"CET-1CEST,M3.5.0,M10.5.0/3", utcTime(2027, 1, 3, 3, 0, 0), "2027-01-03"},
        {"CET-1CEST,M3.5.0,M10.5.0/3", utcTime(2027, 1, 3, 22, 59, 59), "2027-01-03"},
        // In summer, UTC+2.
        {"CET-1CEST,M3.5.0,M10.5.0/3", utcTime(2027, 7, 1, 1, 59, 59), "2027-06-30"},
        {"CET-1CEST,M3.5.0,M10.5.0/3", utcTime(2027, 7, 1, 2, 0, 0), "2027-07-01"},
        // New York, UTC-5: midnight UTC is 19:00 of the day before.
        {"EST5EDT,M3.2.0,M11.1.0", utcTime(2027, 1, 4, 0, 0, 0), "2027-01-03"},
        {"EST5EDT,M3.2.0,M11.1.0", utcTime(2027, 1, 4, 8, 59, 59), "2027-01-03"},
        {"EST5EDT,M3.2.0,M11.1.0", utcTime(2027, 1, 4, 9, 0, 0), "2027-01-04"},
        // The first day of a year, reached at 04:00 of 1 January.
        {"UTC0", utcTime(2027, 1, 1, 3, 59, 59), "2026-12-31"},
        {"UTC0", utcTime(2027, 1, 1, 4, 0, 0), "2027-01-01"},
    };
    for (const DayCase& each : cases) {
        const TimeZone zone(each.zone);
        EXPECT_EQ(reviewDayText(reviewDayAt(each.time)), each.day)
            << each.zone << " at " << each.time;
    }
}

TEST(ReviewDay, OfAHistoryLineIsTakenInTheLocalTimeItWasWrittenIn) {
    const struct {
        const char* time;
        std::optional<std::string> day;
    } cases[] = {
        {"2027-01-03T03:59:59+01:00", "2027-01-02"},
        {"2027-01-03T04:00:00+01:00", "2027-01-03"},
        {"2027-01-03T23:59:59-05:00", "2027-01-03"},
        {"2027-03-01T01:00:00+00:00", "2027-02-28"},
        {"2028-03-01T01:00:00+00:00", "2028-02-29"},
        {"2027-01-03 04:00:00", std::nullopt},
        {"2027-13-03T04:00:00+01:00", std::nullopt},
        {"2027-01-03T4:00:00+01:00", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& each : cases) {
        const std::optional<int> day = reviewDayOfHistoryTime(each.time);
        EXPECT_EQ(day ? std::optional<std::string>(reviewDayText(*day)) : std::nullopt, each.day)
            << each.time;
    }
}

TEST(ReviewDay, CountsDaysAcrossMonthsAndYears) {
    EXPECT_EQ(reviewDayOfLocal(1970, 1, 1, 12), 0);
    EXPECT_EQ(reviewDayOfLocal(2027, 1, 1, 12) - reviewDayOfLocal(2026, 12, 31, 12), 1);
    EXPECT_EQ(reviewDayOfLocal(2028, 3, 1, 12) - reviewDayOfLocal(2028, 2, 28, 12), 2);
    EXPECT_EQ(reviewDayText(reviewDayOfLocal(2717, 6, 15, 12)), "2717-06-15");
}

}  // namespace
}  // namespace wordlark
