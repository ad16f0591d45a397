/*
 * Shifts Unix seconds nine hours ahead, counts in whole days and shifts back, so the machine's own
 * time zone plays no part.
 */
#include "server/JapanWeek.h"

#include <cstdio>
#include <ctime>

namespace shrine_server {

namespace {

constexpr int64_t kOffset = 9 * 3600;

// Rounds down where plain division rounds towards zero: -1 / 86400 gives -1, the day before the
// epoch, not 0.
int64_t FloorDiv(int64_t a, int64_t b) {
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

}  // namespace

int64_t JapanWeek::DayStart(int64_t t) {
    return FloorDiv(t + kOffset, kDay) * kDay - kOffset;
}

int64_t JapanWeek::Start(int64_t t) {
    const int64_t day = FloorDiv(t + kOffset, kDay);
    // Adding 7 keeps the remainder positive before 1970: day -1 gives 3, a Wednesday.
    const int64_t weekday = ((day % 7) + 7 + 4) % 7;  // 1970-01-01 was a Thursday; Sunday is 0
    return (day - weekday) * kDay - kOffset;
}

std::string JapanWeek::Format(int64_t t) {
    // Already shifted, hence gmtime_r, which adds no zone of its own.
    const std::time_t local = static_cast<std::time_t>(t + kOffset);
    std::tm parts{};
    gmtime_r(&local, &parts);
    char text[64];
    std::snprintf(text, sizeof text, "%04d/%02d/%02d %02d:%02d", parts.tm_year + 1900,
                  parts.tm_mon + 1, parts.tm_mday, parts.tm_hour, parts.tm_min);
    return text;
}

}  // namespace shrine_server
