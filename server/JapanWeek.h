#pragma once
// Japan time (UTC+9, no daylight saving) and the game's week, Sunday 00:00 to
// Saturday 23:59:59.

#include <cstdint>
#include <string>

namespace shrine_server {

class JapanWeek {
  public:
    static constexpr int64_t kDay = 86400;
    static constexpr int64_t kWeek = 7 * kDay;

    // Unix seconds of the Sunday 00:00 that begins the week holding t.
    static int64_t Start(int64_t t);
    // The week's last second, Saturday 23:59:59.
    static int64_t End(int64_t t) { return Start(t) + kWeek - 1; }
    // Unix seconds of 00:00 of t's day.
    static int64_t DayStart(int64_t t);
    // "yyyy/MM/dd HH:mm" in Japan time.
    static std::string Format(int64_t t);
};

}  // namespace shrine_server
