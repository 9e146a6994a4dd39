// Where a vbehost session's clock starts: --clock's date and time, checked
// strictly, else the machine's local date and time.

#include <gtest/gtest.h>

#include <ctime>
#include <stdexcept>
#include <string>

#include "host/Clock.h"

namespace {

TEST(VbehostClock, TakesAnExistingDateAndTimeInItsOneForm) {
    const struct {
        const char* text;
        vbehost::ClockStart start;
    } good[] = {
        {"2026-01-05 09:00:00", {2026, 1, 5, 9, 0, 0}},
        {"2024-02-29 23:59:59", {2024, 2, 29, 23, 59, 59}},  // a leap year
        {"2000-02-29 00:00:00", {2000, 2, 29, 0, 0, 0}},     // divisible by 400
        {"0100-01-01 00:00:00", {100, 1, 1, 0, 0, 0}},       // VB's first Date
        {"9999-12-31 12:30:05", {9999, 12, 31, 12, 30, 5}},  // and its last day
    };
    for (const auto& c : good) EXPECT_TRUE(vbehost::parseClock(c.text) == c.start) << c.text;

    const struct {
        const char* text;
        const char* message;
    } bad[] = {
        {"", "--clock takes \"YYYY-MM-DD HH:MM:SS\", not ''"},
        {"2026-01-05", "not '2026-01-05'"},
        {"2026-1-5 9:00:00", "not '2026-1-5 9:00:00'"},
        {"2026-01-05T09:00:00", "not '2026-01-05T09:00:00'"},
        {"2026-01-05 09:00:00 ", "not '2026-01-05 09:00:00 '"},
        {"+026-01-05 09:00:00", "not '+026-01-05 09:00:00'"},
        {"2026/01/05 09:00:00", "not '2026/01/05 09:00:00'"},
        {"0099-12-31 00:00:00", "--clock '0099-12-31 00:00:00': a date lies in the years 100 to 9999"},
        {"2026-13-01 00:00:00", "no month 13"},
        {"2026-00-10 00:00:00", "no month 0"},
        {"2025-02-29 00:00:00", "no day 29 in February 2025"},
        {"1900-02-29 00:00:00", "no day 29 in February 1900"},
        {"2026-04-31 00:00:00", "no day 31 in April 2026"},
        {"2026-01-00 00:00:00", "no day 0 in January 2026"},
        {"2026-01-05 24:00:00", "no such time of day"},
        {"2026-01-05 09:60:00", "no such time of day"},
        {"2026-01-05 09:00:60", "no such time of day"},
    };
    for (const auto& c : bad) {
        try {
            vbehost::parseClock(c.text);
            ADD_FAILURE() << "accepted " << c.text;
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.text << "\n" << e.what();
        }
    }
}

TEST(VbehostClock, StartsAtTheLocalDateAndTime) {
    const std::time_t before = std::time(nullptr);
    const auto start = vbehost::localClock();
    const std::time_t after = std::time(nullptr);
    // The reading lies between two readings of the C library's own.
    auto matches = [&](std::time_t t) {
        std::tm tm{};
        localtime_r(&t, &tm);
        return start.year == tm.tm_year + 1900 && start.month == tm.tm_mon + 1 && start.day == tm.tm_mday &&
               start.hour == tm.tm_hour && start.minute == tm.tm_min && start.second == tm.tm_sec;
    };
    EXPECT_TRUE(matches(before) || matches(after));
}

}  // namespace
