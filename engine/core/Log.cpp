/*
 * Delivers each message to live captures, an optional log file and stderr. Info and Error both
 * pass through Write, which flattens the text to one line, records it in the captures and only
 * then applies the build and echo filters. One mutex guards the shared state, and captures add and
 * remove themselves there as they are built and destroyed.
 */
#include "engine/core/Log.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <mutex>
#include <stdexcept>

#include "engine/core/Device.h"

namespace engine {
namespace {

struct LogState {
    std::mutex mutex;
    // Not owned: each capture takes its pointer out in its destructor.
    std::vector<LogCapture*> captures;
    LogEcho echo = LogEcho::Everything;
    std::FILE* file = nullptr;
};

// Built on first use, so logging also works from the initialisers of other static objects.
LogState& State() {
    static LogState state;
    return state;
}

// A message is one line: embedded line breaks would split it for readers of stderr.
std::string OneLine(std::string_view text) {
    std::string line(text);
    std::replace(line.begin(), line.end(), '\n', ' ');
    std::replace(line.begin(), line.end(), '\r', ' ');
    return line;
}

const char* Prefix(LogLevel level) {
    return level == LogLevel::Error ? "error: " : "";
}

void WriteWithTime(std::FILE* file, LogLevel level, const std::string& line) {
    using namespace std::chrono;
    auto now = system_clock::now();
    std::time_t seconds = system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    // Taken from the same instant as the seconds, so the two parts of the time agree.
    auto millis = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    std::fprintf(file, "%02d:%02d:%02d.%03d %s%s\n", local.tm_hour, local.tm_min, local.tm_sec,
                 static_cast<int>(millis), Prefix(level), line.c_str());
    std::fflush(file);  // the lines before a crash are the ones that matter
}

}  // namespace

void Log::Info(std::string_view text) {
    Write(LogLevel::Info, text);
}
void Log::Error(std::string_view text) {
    Write(LogLevel::Error, text);
}

void Log::Write(LogLevel level, std::string_view text) {
    std::string line = OneLine(text);
    LogState& state = State();
    // Held until the line is written, so threads do not mix their output. The mutex is not
    // recursive: nothing called from here may log.
    std::lock_guard lock(state.mutex);
    // Runs before the filters, so captures receive ordinary messages in release builds and with
    // echo off.
    for (LogCapture* capture : state.captures)
        capture->lines_.push_back({level, line});
    // A release build's log is for what went wrong; the debug lines help only developers.
    if (level == LogLevel::Info && !Device::IsDevelopmentBuild())
        return;
    if (state.file)
        WriteWithTime(state.file, level, line);
    bool echo = state.echo == LogEcho::Everything ||
                (state.echo == LogEcho::ErrorsOnly && level == LogLevel::Error);
    if (echo)
        std::fprintf(stderr, "%s%s\n", Prefix(level), line.c_str());
}

void Log::SetEcho(LogEcho echo) {
    std::lock_guard lock(State().mutex);
    State().echo = echo;
}

void Log::SetFile(const std::filesystem::path& file) {
    std::lock_guard lock(State().mutex);
    LogState& state = State();
    if (state.file)
        std::fclose(state.file);
    // Cleared before the open, so an empty path or a failed open leaves no pointer to a closed
    // file.
    state.file = nullptr;
    if (file.empty())
        return;
    state.file = std::fopen(file.c_str(), "w");
    if (!state.file)
        throw std::runtime_error("cannot write the log file " + file.string());
}

LogCapture::LogCapture() {
    std::lock_guard lock(State().mutex);
    State().captures.push_back(this);
}

LogCapture::~LogCapture() {
    std::lock_guard lock(State().mutex);
    auto& captures = State().captures;
    // Removal goes by address, so captures may end in any order.
    captures.erase(std::remove(captures.begin(), captures.end(), this), captures.end());
}

bool LogCapture::Contains(std::string_view fragment) const {
    return Count(fragment) > 0;
}

// Counts matching lines, not occurrences: a line holding the fragment twice adds one.
size_t LogCapture::Count(std::string_view fragment) const {
    return static_cast<size_t>(std::count_if(lines_.begin(), lines_.end(), [&](const LogLine& l) {
        return l.text.find(fragment) != std::string::npos;
    }));
}

std::string LogCapture::Joined() const {
    std::string all;
    for (const LogLine& line : lines_)
        all += line.text + "\n";
    return all;
}

}  // namespace engine
