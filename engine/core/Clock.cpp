/*
 * Converts between calendar dates and epoch seconds, tells the time, and writes and reads dates as
 * text. The clock takes its time from the system unless SetLocalNow has pinned it, after which it
 * advances with engine time. Pin and offset override live in one shared state, and local time is
 * UTC seconds plus the offset, split into fields.
 */
#include "engine/core/Clock.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <regex>

#include "engine/core/Engine.h"

namespace engine {
namespace {

struct ClockState {
    std::optional<int> offsetMinutes;
    std::optional<int64_t> pinnedUtc;  // wall seconds at the moment of pinning
    double pinnedAtEngineTime = 0;
};

ClockState& State() {
    static ClockState state;
    return state;
}

// Without an engine this is 0, so a clock pinned then stands still.
double EngineSeconds() {
    return Engine::HasCurrent() ? Engine::Current().GetTime().time : 0;
}

// Days from 1970-01-01 of a civil date (Howard Hinnant's algorithm).
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
    // Years run from March here, which puts the leap day at the end. January 1970 counts as year
    // 1969, month 10 from March, and the sum below comes to 719468 - 719468 = 0.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

}  // namespace

int64_t DateTime::ToEpochSeconds() const {
    return DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) * 86400 +
           hour * 3600 + minute * 60 + second;
}

DateTime DateTime::FromEpochSeconds(int64_t seconds) {
    // Rounds down so that times before 1970 fall in the right day: -1 gives day -1 and 86399
    // seconds left, 23:59:59 on 31 December 1969.
    int64_t days = seconds >= 0 ? seconds / 86400 : (seconds - 86399) / 86400;
    int64_t rest = seconds - days * 86400;
    days += 719468;
    const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(days - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Months from March, 0 to 11; January and February are 10 and 11, so the year goes up by one
    // for them below.
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    DateTime t;
    t.year = static_cast<int>(static_cast<int64_t>(yoe) + era * 400 + (m <= 2));
    t.month = static_cast<int>(m);
    t.day = static_cast<int>(d);
    t.hour = static_cast<int>(rest / 3600);
    t.minute = static_cast<int>(rest % 3600 / 60);
    t.second = static_cast<int>(rest % 60);
    return t;
}

int64_t Clock::UtcEpochSeconds() {
    const ClockState& state = State();
    if (state.pinnedUtc) {
        // Fractions of an engine second are dropped.
        return *state.pinnedUtc + static_cast<int64_t>(EngineSeconds() - state.pinnedAtEngineTime);
    }
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

DateTime Clock::UtcNow() {
    return DateTime::FromEpochSeconds(UtcEpochSeconds());
}

int Clock::UtcOffsetMinutes() {
    if (State().offsetMinutes)
        return *State().offsetMinutes;
    // The system offset is taken for the clock's own time, pinned or not, so daylight saving fits
    // that date.
    std::time_t now = static_cast<std::time_t>(UtcEpochSeconds());
    std::tm local{};
    localtime_r(&now, &local);
    return static_cast<int>(local.tm_gmtoff / 60);
}

DateTime Clock::LocalNow() {
    return DateTime::FromEpochSeconds(UtcEpochSeconds() + UtcOffsetMinutes() * 60);
}

void Clock::SetUtcOffsetMinutes(int minutes) {
    State().offsetMinutes = minutes;
}

void Clock::SetLocalNow(const DateTime& local) {
    ClockState& state = State();
    // The old pin must go first, or the offset would be looked up for the previously pinned date.
    // With an offset of 540 minutes, 09:00 local is pinned as 00:00 UTC.
    state.pinnedUtc.reset();
    int offset = UtcOffsetMinutes();
    state.pinnedUtc = local.ToEpochSeconds() - offset * 60;
    state.pinnedAtEngineTime = EngineSeconds();
}

void Clock::Reset() {
    State() = ClockState{};
}

std::string Culture::FormatGeneral(const DateTime& v) {
    char text[40];
    // The hour is not padded: 2024/03/05 7:04:09.
    std::snprintf(text, sizeof text, "%04d/%02d/%02d %d:%02d:%02d", v.year, v.month, v.day, v.hour,
                  v.minute, v.second);
    return text;
}

std::optional<DateTime> Culture::ParseGeneral(const std::string& text) {
    static const std::regex pattern(
        R"(^\s*(\d{4})/(\d{1,2})/(\d{1,2})(?:\s+(\d{1,2}):(\d{2})(?::(\d{2}))?)?\s*$)");
    std::smatch m;
    if (!std::regex_match(text, m, pattern))
        return std::nullopt;
    DateTime t;
    t.year = std::stoi(m[1]);
    t.month = std::stoi(m[2]);
    t.day = std::stoi(m[3]);
    if (m[4].matched) {
        t.hour = std::stoi(m[4]);
        t.minute = std::stoi(m[5]);
        t.second = m[6].matched ? std::stoi(m[6]) : 0;
    }
    // The day has no upper limit here: 2023/02/29 passes, then comes back as 2023/03/01 and is
    // refused below.
    bool valid = t.month >= 1 && t.month <= 12 && t.day >= 1 && t.hour < 24 && t.minute < 60 &&
                 t.second < 60;
    // Round-tripping through epoch seconds rejects days a month does not have.
    if (!valid || DateTime::FromEpochSeconds(t.ToEpochSeconds()) != t)
        return std::nullopt;
    return t;
}

}  // namespace engine
