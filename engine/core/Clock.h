#pragma once
// The device's wall clock, in one place so tests and scripts can set it. Once set, it
// goes on advancing with engine time.

#include <cstdint>
#include <optional>
#include <string>

namespace engine {

struct DateTime {
    int year = 1970, month = 1, day = 1, hour = 0, minute = 0, second = 0;

    // Seconds since 1970-01-01 00:00:00 of this date and time read as UTC.
    int64_t ToEpochSeconds() const;
    static DateTime FromEpochSeconds(int64_t seconds);
    bool SameDate(const DateTime& other) const {
        return year == other.year && month == other.month && day == other.day;
    }
    friend bool operator==(const DateTime&, const DateTime&) = default;
};

class Clock {
  public:
    static int64_t UtcEpochSeconds();
    static DateTime UtcNow();
    static DateTime LocalNow();
    // The device's offset from UTC in minutes (the system's, unless set).
    static int UtcOffsetMinutes();
    static void SetUtcOffsetMinutes(int minutes);
    // From now on the local time reads `local`, advancing with engine time.
    static void SetLocalNow(const DateTime& local);
    static void Reset();
};

// The culture's general date-and-time format. Japanese: "2018/03/04 2:27:52".
class Culture {
  public:
    static std::string FormatGeneral(const DateTime& value);
    static std::optional<DateTime> ParseGeneral(const std::string& text);
};

}  // namespace engine
