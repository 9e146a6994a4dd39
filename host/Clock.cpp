#include "host/Clock.h"

#include <cctype>
#include <ctime>
#include <stdexcept>

#include "platform/core/Machine.h"

namespace vbehost {

namespace {
const char* const kForm = "YYYY-MM-DD HH:MM:SS";

const char* const kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                               "July",    "August",   "September", "October", "November", "December"};
}  // namespace

ClockStart parseClock(const std::string& text) {
    // Exactly the form: each Y, M, D, H or S a digit, the rest as written.
    bool fits = text.size() == std::char_traits<char>::length(kForm);
    for (size_t i = 0; fits && i < text.size(); ++i) {
        const bool digit = std::isdigit(static_cast<unsigned char>(text[i])) != 0;
        fits = std::isalpha(static_cast<unsigned char>(kForm[i])) ? digit : text[i] == kForm[i];
    }
    if (!fits) throw std::invalid_argument("--clock takes \"" + std::string(kForm) + "\", not '" + text + "'");
    auto number = [&](size_t at, size_t length) { return std::stoi(text.substr(at, length)); };
    ClockStart c{number(0, 4), number(5, 2), number(8, 2), number(11, 2), number(14, 2), number(17, 2)};
    const std::string where = "--clock '" + text + "': ";
    if (c.year < 100) throw std::invalid_argument(where + "a date lies in the years 100 to 9999");
    if (c.month < 1 || c.month > 12) throw std::invalid_argument(where + "no month " + std::to_string(c.month));
    // A day past the month's end comes back as a day of the next month.
    int y = 0, m = 0, d = 0;
    platform::civilFromDays(platform::daysFromCivil(c.year, c.month, c.day), y, m, d);
    if (c.day < 1 || d != c.day)
        throw std::invalid_argument(where + "no day " + std::to_string(c.day) + " in " + kMonths[c.month - 1] + " " +
                                    std::to_string(c.year));
    if (c.hour > 23 || c.minute > 59 || c.second > 59) throw std::invalid_argument(where + "no such time of day");
    return c;
}

ClockStart localClock() {
    const std::time_t now = std::time(nullptr);
    std::tm t{};
    if (now == static_cast<std::time_t>(-1) || !localtime_r(&now, &t))
        throw std::runtime_error("cannot read the machine's date and time: give --clock");
    return {t.tm_year + 1900, t.tm_mon + 1, t.tm_mday,
            t.tm_hour,        t.tm_min,     t.tm_sec > 59 ? 59 : t.tm_sec};  // no leap second
}

}  // namespace vbehost
