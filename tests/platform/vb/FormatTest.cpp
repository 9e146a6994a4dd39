#include <gtest/gtest.h>

#include <functional>

#include "platform/core/Machine.h"
#include "platform/vb/DateTime.h"
#include "platform/vb/Error.h"
#include "platform/vb/Format.h"
#include "platform/vb/Math.h"
#include "tests/support/ErrorOf.h"

using namespace vb;

namespace {
using qvtest::errorOf;

struct FormatCase {
    Variant value;
    const char* format;
    const char* out;
};
}  // namespace

TEST(Format, DatesAndTimes) {
    const Date monday9am{46027.375};  // Monday 1/5/2026 9:00:00 AM
    const Date evening{46027.0 + (18 * 3600 + 7 * 60 + 5) / 86400.0};
    const FormatCase cases[] = {
        {monday9am, "yyyy-mm-dd", "2026-01-05"},
        {monday9am, "dd.mm.yyyy", "05.01.2026"},
        {monday9am, "mm\\/dd\\/yyyy", "01/05/2026"},
        {monday9am, "m/d/yy", "1/5/26"},
        {monday9am, "hh:nn:ss", "09:00:00"},
        {monday9am, "hh:mm", "09:00"},  // m after h is the minute
        {evening, "h:nn:ss AM/PM", "6:07:05 PM"},
        {evening, "h:nn am/pm", "6:07 pm"},
        {evening, "h:nna/p", "6:07p"},
        {evening, "hh:nn", "18:07"},
        {monday9am, "mmmm", "January"},
        {monday9am, "mmm d, yyyy", "Jan 5, 2026"},
        {monday9am, "dddd", "Monday"},
        {monday9am, "ddd", "Mon"},
        {monday9am, "q", "1"},
        {monday9am, "y", "5"},
        {monday9am, "w", "2"},
        {monday9am, "ww", "2"},
        {monday9am, "\"Date:\" d", "Date: 5"},
        {monday9am, "Long Date", "Monday, January 5, 2026"},
        {monday9am, "Medium Date", "05-Jan-26"},
        {monday9am, "Short Date", "1/5/2026"},
        {monday9am, "General Date", "1/5/2026 9:00:00 AM"},
        {monday9am, "long time", "9:00:00 AM"},
        {monday9am, "Medium Time", "09:00 AM"},
        {evening, "Short Time", "18:07"},
        {monday9am, "ddddd ttttt", "1/5/2026 9:00:00 AM"},
        {"1/5/2026", "yyyy-mm-dd", "2026-01-05"},  // date text reads as a date
        {46027, "mm\\/dd\\/yyyy", "01/05/2026"},   // so does a number
        {"no date", "yyyy", "no date"},
    };
    for (auto& c : cases) EXPECT_EQ(Format(c.value, c.format), c.out) << c.format;
}

TEST(Format, Numbers) {
    const FormatCase cases[] = {
        {5, "0", "5"},
        {5, "00", "05"},
        {12, "000", "012"},
        {2.5, "0", "3"},  // Format rounds halves away from zero (unlike CInt)
        {-2.5, "0", "-3"},
        {1.005, "0.00", "1.01"},
        {1234.5, "#,##0.00", "1,234.50"},
        {-1234.5, "#,##0.00", "-1,234.50"},
        {1234567, "#,##0", "1,234,567"},
        {1234567, "#,##0,", "1,235"},
        {0.123, "0.0%", "12.3%"},
        {0.25, "#.##", ".25"},
        {0.5, "#.##", ".5"},
        {0, "#", ""},
        {12.5, ".00", "12.50"},
        {1234.5, "$#,##0.00", "$1,234.50"},
        {-5, "0;(0)", "(5)"},
        {0, "0;-0;\"zero\"", "zero"},
        {1234.5, "0.00E+00", "1.23E+03"},
        {0.000123, "0.0E-00", "1.2E-04"},
        {999.96, "0.0E+0", "1.0E+3"},
        {5551234, "000-0000", "555-1234"},
        {1234.567, "General Number", "1234.567"},
        {1234.567, "Fixed", "1234.57"},
        {1234.567, "Standard", "1,234.57"},
        {0.5, "Percent", "50.00%"},
        {-1234.5, "Currency", "($1,234.50)"},
        {1234.5, "Scientific", "1.23E+03"},
        {1, "Yes/No", "Yes"},
        {0, "True/False", "False"},
        {true, "On/Off", "On"},
        {"12", "0.00", "12.00"},
        {"abc", "0.00", "abc"},
        {1.5, "", "1.5"},
        {true, "", "True"},
        {Null, "", ""},
        {Variant(), "0", "0"},
    };
    for (auto& c : cases) EXPECT_EQ(Format(c.value, c.format), c.out) << CStr(c.value) << " / " << c.format;
}

TEST(Format, Text) {
    const FormatCase cases[] = {
        {"abc", ">", "ABC"},
        {"ÀbC", "<", "àbc"},
        {"abc", "@@@@@", "  abc"},
        {"abc", "!@@@@@", "abc  "},
        {"5551234", "@@@-@@@@", "555-1234"},
        {"ab", "&&&&", "ab"},
        {"abcdef", "@@@", "abcdef"},
        {"x", "\"[\"@\"]\"", "[x]"},
    };
    for (auto& c : cases) EXPECT_EQ(Format(c.value, c.format), c.out) << c.format;
}

TEST(DateTime, SerialsCarryOverAndPartsComeBack) {
    EXPECT_DOUBLE_EQ(DateSerial(2026, 1, 5).serial, 46027);
    EXPECT_DOUBLE_EQ(DateSerial(26, 1, 5).serial, 46027);
    EXPECT_EQ(CStr(DateSerial(2026, 13, 1)), "1/1/2027");
    EXPECT_EQ(CStr(DateSerial(2026, 3, 0)), "2/28/2026");
    EXPECT_EQ(CStr(DateSerial(2026, 0, 1)), "12/1/2025");
    EXPECT_EQ(CStr(DateSerial(2024, 2, 30)), "3/1/2024");
    EXPECT_EQ(errorOf([] { DateSerial(10000, 1, 1); }), 5);
    EXPECT_EQ(CStr(TimeSerial(14, 30, 15)), "2:30:15 PM");
    EXPECT_EQ(CStr(TimeSerial(0, 90, 0)), "1:30:00 AM");

    Date d = CDate("3/7/2027 11:22:33 PM");
    EXPECT_EQ(Year(d), 2027);
    EXPECT_EQ(Month(d), 3);
    EXPECT_EQ(Day(d), 7);
    EXPECT_EQ(Hour(d), 23);
    EXPECT_EQ(Minute(d), 22);
    EXPECT_EQ(Second(d), 33);
    EXPECT_EQ(Weekday(d), vbSunday);
    EXPECT_EQ(Weekday(d, vbMonday), 7);
    EXPECT_EQ(Weekday(DateSerial(1899, 12, 30)), vbSaturday);
    EXPECT_EQ(errorOf([] { Year(Null); }), 94);
}

TEST(DateTime, ClockFunctionsReadTheMachine) {
    platform::Machine m;  // Monday 1/5/2026 9:00:00 AM
    EXPECT_DOUBLE_EQ(Now().serial, 46027.375);
    EXPECT_DOUBLE_EQ(Today().serial, 46027);
    EXPECT_DOUBLE_EQ(Time().serial, 0.375);
    EXPECT_FLOAT_EQ(Timer(), 32400.0f);
    m.advance(1500);
    EXPECT_FLOAT_EQ(Timer(), 32401.5f);
    m.setClock(2026, 2, 28, 23, 59, 59);
    EXPECT_EQ(CStr(Now()), "2/28/2026 11:59:59 PM");
    EXPECT_EQ(CStr(Today()), "2/28/2026");
    EXPECT_EQ(CStr(Time()), "11:59:59 PM");
}

TEST(Math, RoundingAndVbsGenerator) {
    EXPECT_EQ(Int(-1.5), -2);
    EXPECT_EQ(Fix(-1.5), -1);
    EXPECT_EQ(Int(1.9), 1);
    EXPECT_EQ(Sgn(-3), -1);
    EXPECT_EQ(Abs(-2.5), 2.5);
    EXPECT_EQ(Round(2.5), 2);
    EXPECT_EQ(Round(3.5), 4);
    EXPECT_DOUBLE_EQ(Round(0.125, 2), 0.12);
    EXPECT_DOUBLE_EQ(Round(0.375, 2), 0.38);
    EXPECT_EQ(errorOf([] { Round(1, -1); }), 5);

    {
        platform::Machine m;  // VB's fresh generator
        EXPECT_FLOAT_EQ(Rnd(), 0.7055475f);
        EXPECT_FLOAT_EQ(Rnd(), 0.533424f);
        EXPECT_FLOAT_EQ(Rnd(), 0.5795186f);
        EXPECT_FLOAT_EQ(Rnd(0), 0.5795186f);  // the last number again
        EXPECT_FLOAT_EQ(Rnd(-1), 0.224007f);  // the same for the same negative number
        EXPECT_FLOAT_EQ(Rnd(-1), 0.224007f);
    }
    // Randomize with a number gives a sequence of its own, the same each time.
    std::vector<float> first, second;
    for (auto* out : {&first, &second}) {
        platform::Machine m;
        Randomize(42);
        for (int i = 0; i < 3; ++i) out->push_back(Rnd());
    }
    EXPECT_EQ(first, second);
    EXPECT_NE(first[0], 0.7055475f);
    for (float f : first) {
        EXPECT_GE(f, 0.0f);
        EXPECT_LT(f, 1.0f);
    }
    // Randomize without a number seeds from Timer, that is from the clock.
    std::vector<float> byClock;
    for (int run = 0; run < 2; ++run) {
        platform::Machine m;
        if (run == 1) m.advance(1000);
        Randomize();
        byClock.push_back(Rnd());
    }
    EXPECT_NE(byClock[0], byClock[1]);
}
