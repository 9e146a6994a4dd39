#pragma once
// Where a vbehost session's clock starts: the machine's local date and time,
// or the one `--clock "YYYY-MM-DD HH:MM:SS"` names (for scripts and tests
// that must print the same dates on every run).

#include <string>

namespace vbehost {

struct ClockStart {
    int year, month, day, hour, minute, second;
    bool operator==(const ClockStart&) const = default;
};

// "YYYY-MM-DD HH:MM:SS", a date and time that exist, in the years a VB Date
// holds (100 to 9999); std::invalid_argument saying what is wrong otherwise.
ClockStart parseClock(const std::string& text);

// The machine's local date and time now.
ClockStart localClock();

}  // namespace vbehost
