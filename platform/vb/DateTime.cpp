#include "platform/vb/DateTime.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/core/Machine.h"
#include "platform/vb/Error.h"
#include "platform/vb/Internal.h"

namespace vb {

namespace internal {

const char* const kMonthNames[12] = {"January", "February", "March",     "April",   "May",      "June",
                                     "July",    "August",   "September", "October", "November", "December"};
const char* const kDayNames[7] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

namespace {
constexpr int64_t kSecondsPerDay = 86400;

int64_t floorDiv(int64_t a, int64_t b) {
    int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}
}  // namespace

DateParts splitDate(double serial) {
    int64_t ms = platform::serialToMs(serial);
    int64_t secs = floorDiv(ms + 500, 1000);  // to the nearest second
    DateParts p;
    p.days = floorDiv(secs, kSecondsPerDay);
    int64_t sod = secs - p.days * kSecondsPerDay;
    platform::civilFromDays(p.days, p.year, p.month, p.day);
    p.hour = static_cast<int>(sod / 3600);
    p.minute = static_cast<int>(sod / 60 % 60);
    p.second = static_cast<int>(sod % 60);
    p.weekday = static_cast<int>(((p.days % 7) + 7 + 6) % 7) + 1;  // day 0 was a Saturday
    return p;
}

double makeSerial(int64_t days, int64_t secondsOfDay) {
    return platform::msToSerial(days * kSecondsPerDay * 1000 + secondsOfDay * 1000);
}

bool serialInRange(double serial) {
    return serial >= -657434.0 && serial < 2958466.0;
}

std::string formatShortDate(const DateParts& p) {
    return std::to_string(p.month) + "/" + std::to_string(p.day) + "/" + std::to_string(p.year);
}

std::string formatLongTime(const DateParts& p) {
    int h12 = p.hour % 12 == 0 ? 12 : p.hour % 12;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%d:%02d:%02d %s", h12, p.minute, p.second, p.hour < 12 ? "AM" : "PM");
    return buf;
}

std::string formatGeneralDate(double serial) {
    DateParts p = splitDate(serial);
    bool hasTime = p.hour || p.minute || p.second;
    if (p.days == 0) return formatLongTime(p);
    if (!hasTime) return formatShortDate(p);
    return formatShortDate(p) + " " + formatLongTime(p);
}

int currentYear() {
    if (auto* m = platform::Machine::tryCurrent()) return splitDate(m->vbNow()).year;
    return 2000;
}

namespace {

struct Token {
    enum Kind { Number, Word, Sep } kind;
    std::string text;
    char sep = 0;
};

// Month and day names and AM/PM are the en-US words, all ASCII, and no other
// character folds onto an ASCII letter: an ASCII fold is the text compare here.
int monthFromWord(const std::string& w) {
    if (w.size() < 3) return 0;
    for (int m = 0; m < 12; ++m) {
        std::string name = kMonthNames[m];
        if (w.size() > name.size()) continue;
        bool match = true;
        for (size_t i = 0; i < w.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(w[i])) != std::tolower(static_cast<unsigned char>(name[i]))) {
                match = false;
                break;
            }
        if (match && (w.size() == 3 || w.size() == name.size() || (m == 8 && w.size() == 4))) return m + 1;
    }
    return 0;
}

bool isDayWord(const std::string& w) {
    for (auto* d : kDayNames) {
        std::string name = d;
        if (w.size() != 3 && w.size() != name.size()) continue;
        bool match = true;
        for (size_t i = 0; i < w.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(w[i])) != std::tolower(static_cast<unsigned char>(name[i]))) {
                match = false;
                break;
            }
        if (match) return true;
    }
    return false;
}

int ampmFromWord(const std::string& w) {
    std::string l;
    for (char c : w) l += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (l == "am" || l == "a") return 1;
    if (l == "pm" || l == "p") return 2;
    return 0;
}

int fullYear(const std::string& text, int value) {
    if (text.size() <= 2) return value < 30 ? 2000 + value : 1900 + value;
    return value;
}

bool validDay(int y, int m, int d) {
    if (y < 100 || y > 9999 || m < 1 || m > 12 || d < 1) return false;
    static const int len[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    int max = len[m - 1];
    if (m == 2 && ((y % 4 == 0 && y % 100 != 0) || y % 400 == 0)) max = 29;
    return d <= max;
}

}  // namespace

bool parseDate(std::string_view text, double& serial) {
    std::vector<Token> toks;
    for (size_t i = 0; i < text.size();) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (std::isdigit(c)) {
            size_t j = i;
            while (j < text.size() && std::isdigit(static_cast<unsigned char>(text[j]))) ++j;
            toks.push_back({Token::Number, std::string(text.substr(i, j - i))});
            i = j;
        } else if (std::isalpha(c)) {
            size_t j = i;
            while (j < text.size() && std::isalpha(static_cast<unsigned char>(text[j]))) ++j;
            toks.push_back({Token::Word, std::string(text.substr(i, j - i))});
            i = j;
        } else if (c == ' ' || c == '\t') {
            ++i;
        } else if (c == '/' || c == '-' || c == '.' || c == ',' || c == ':') {
            toks.push_back({Token::Sep, std::string(1, static_cast<char>(c)), static_cast<char>(c)});
            ++i;
        } else {
            return false;
        }
    }
    if (toks.empty()) return false;

    // The time: numbers joined by ":" (h:m or h:m:s), or a number before AM/PM.
    int hour = -1, minute = 0, second = 0, ampm = 0;
    std::vector<Token> dateToks;
    for (size_t i = 0; i < toks.size(); ++i) {
        const Token& t = toks[i];
        bool startsTime =
            t.kind == Token::Number && i + 1 < toks.size() && toks[i + 1].kind == Token::Sep && toks[i + 1].sep == ':';
        bool numberAmPm = t.kind == Token::Number && i + 1 < toks.size() && toks[i + 1].kind == Token::Word &&
                          ampmFromWord(toks[i + 1].text) && hour < 0;
        if ((startsTime || numberAmPm) && hour < 0) {
            std::vector<int> parts{std::stoi(t.text.substr(0, 6))};
            size_t j = i + 1;
            while (j + 1 < toks.size() && toks[j].kind == Token::Sep && toks[j].sep == ':' &&
                   toks[j + 1].kind == Token::Number && parts.size() < 3) {
                parts.push_back(std::stoi(toks[j + 1].text.substr(0, 6)));
                j += 2;
            }
            if (j < toks.size() && toks[j].kind == Token::Sep && toks[j].sep == ':') return false;
            hour = parts[0];
            if (parts.size() > 1) minute = parts[1];
            if (parts.size() > 2) second = parts[2];
            if (j < toks.size() && toks[j].kind == Token::Word && ampmFromWord(toks[j].text)) {
                ampm = ampmFromWord(toks[j].text);
                ++j;
            }
            i = j - 1;
            continue;
        }
        dateToks.push_back(t);
    }
    if (hour >= 0) {
        if (ampm) {
            if (hour < 1 || hour > 12) return false;
            hour = hour % 12 + (ampm == 2 ? 12 : 0);
        }
        if (hour > 23 || minute > 59 || second > 59) return false;
    }

    // The date: up to three numbers, or a month name with up to two numbers.
    std::vector<Token> nums;
    int monthName = 0;
    bool sawSep = false;
    for (auto& t : dateToks) {
        if (t.kind == Token::Number) {
            if (t.text.size() > 4) return false;
            nums.push_back(t);
        } else if (t.kind == Token::Word) {
            int m = monthFromWord(t.text);
            if (m && !monthName)
                monthName = m;
            else if (!isDayWord(t.text))
                return false;
        } else {
            sawSep = true;
        }
    }
    int year = 0, month = 0, day = 0;
    bool hasDate = !nums.empty() || monthName;
    if (hasDate) {
        auto val = [](const Token& t) { return std::stoi(t.text); };
        if (monthName) {
            month = monthName;
            if (nums.size() == 2) {
                const Token *d = &nums[0], *y = &nums[1];
                if (d->text.size() > 2 || val(*d) > 31) std::swap(d, y);
                day = val(*d);
                year = fullYear(y->text, val(*y));
            } else if (nums.size() == 1) {
                if (nums[0].text.size() <= 2 && val(nums[0]) <= 31) {
                    day = val(nums[0]);
                    year = currentYear();
                } else {
                    day = 1;
                    year = fullYear(nums[0].text, val(nums[0]));
                }
            } else {
                return false;
            }
        } else if (nums.size() == 3) {
            if (nums[0].text.size() > 2 || val(nums[0]) > 31) {  // y-m-d
                year = fullYear(nums[0].text, val(nums[0]));
                month = val(nums[1]);
                day = val(nums[2]);
            } else {  // m/d/y, en-US; a first number above 12 must be the day
                month = val(nums[0]);
                day = val(nums[1]);
                year = fullYear(nums[2].text, val(nums[2]));
                if (month > 12 && day <= 12) std::swap(month, day);
            }
        } else if (nums.size() == 2) {
            if (!sawSep) return false;
            int a = val(nums[0]), b = val(nums[1]);
            if (nums[0].text.size() > 2) {  // y/m
                year = fullYear(nums[0].text, a);
                month = b;
                day = 1;
            } else if (nums[1].text.size() > 2 || b > 31) {  // m/y
                month = a;
                year = fullYear(nums[1].text, b);
                day = 1;
            } else {  // m/d of this year
                month = a;
                day = b;
                if (month > 12 && day <= 12) std::swap(month, day);
                year = currentYear();
            }
        } else {
            return false;  // a lone number is no date
        }
        if (!validDay(year, month, day)) return false;
    }
    if (!hasDate && hour < 0) return false;
    int64_t days = hasDate ? platform::daysFromCivil(year, month, day) : 0;
    int64_t sod = hour >= 0 ? hour * 3600 + minute * 60 + second : 0;
    serial = makeSerial(days, sod);
    return true;
}

}  // namespace internal

Date DateSerial(int year, int month, int day) {
    if (year >= 0 && year < 30)
        year += 2000;
    else if (year >= 30 && year < 100)
        year += 1900;
    int64_t m0 = static_cast<int64_t>(month) - 1;
    int64_t y = year + (m0 >= 0 ? m0 / 12 : -((-m0 + 11) / 12));
    int m = static_cast<int>(m0 - (y - year) * 12) + 1;
    if (y < 100 || y > 9999) throw Error(5);
    int64_t days = platform::daysFromCivil(static_cast<int>(y), m, 1) + (static_cast<int64_t>(day) - 1);
    double serial = static_cast<double>(days);
    if (!internal::serialInRange(serial)) throw Error(5);
    return Date{serial};
}

Date TimeSerial(int hour, int minute, int second) {
    int64_t total = static_cast<int64_t>(hour) * 3600 + static_cast<int64_t>(minute) * 60 + second;
    int64_t days = total >= 0 ? total / 86400 : -((-total + 86399) / 86400);
    return Date{internal::makeSerial(days, total - days * 86400)};
}

int Year(const Variant& date) {
    return internal::splitDate(CDate(date).serial).year;
}
int Month(const Variant& date) {
    return internal::splitDate(CDate(date).serial).month;
}
int Day(const Variant& date) {
    return internal::splitDate(CDate(date).serial).day;
}
int Hour(const Variant& date) {
    return internal::splitDate(CDate(date).serial).hour;
}
int Minute(const Variant& date) {
    return internal::splitDate(CDate(date).serial).minute;
}
int Second(const Variant& date) {
    return internal::splitDate(CDate(date).serial).second;
}

int Weekday(const Variant& date, int firstDayOfWeek) {
    if (firstDayOfWeek < 0 || firstDayOfWeek > 7) throw Error(5);
    if (firstDayOfWeek == vbUseSystemDayOfWeek) firstDayOfWeek = vbSunday;
    int w = internal::splitDate(CDate(date).serial).weekday;
    return (w - firstDayOfWeek + 7) % 7 + 1;
}

Date Now() {
    return Date{platform::Machine::current().vbNow()};
}

Date Today() {
    int64_t ms = platform::Machine::current().clockMs();
    int64_t days = ms >= 0 ? ms / 86400000 : -((-ms + 86399999) / 86400000);
    return Date{static_cast<double>(days)};
}

Date Time() {
    int64_t ms = platform::Machine::current().clockMs();
    int64_t rest = ms % 86400000;
    if (rest < 0) rest += 86400000;
    return Date{static_cast<double>(rest) / 86400000.0};
}

float Timer() {
    int64_t ms = platform::Machine::current().clockMs();
    int64_t rest = ms % 86400000;
    if (rest < 0) rest += 86400000;
    return static_cast<float>(rest / 10) / 100.0f;  // VB's Timer has hundredths
}

}  // namespace vb
