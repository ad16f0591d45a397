#pragma once
// The debug log: one line per message, ordinary messages and errors, to stderr and to a
// log file. A release build writes only the errors there. Tests read every line written
// through a LogCapture.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Error };

// Which lines stderr shows; the log file and captures see every line.
enum class LogEcho { Everything, ErrorsOnly, Nothing };

struct LogLine {
    LogLevel level;
    std::string text;
};

class Log {
  public:
    static void Info(std::string_view text);
    static void Error(std::string_view text);
    static void Write(LogLevel level, std::string_view text);
    // Everything by default; a window run shows only errors, quiet benchmarks nothing.
    static void SetEcho(LogEcho echo);
    // Every line also goes to `file`, which each run starts afresh, with the time of day.
    // An empty path closes it. Throws std::runtime_error when the file cannot be opened.
    static void SetFile(const std::filesystem::path& file);
};

// Records every line written while it lives. Captures nest; each sees all lines.
class LogCapture {
  public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogLine>& Lines() const { return lines_; }
    bool Contains(std::string_view fragment) const;
    size_t Count(std::string_view fragment) const;
    // Everything written, one line each, for failure messages.
    std::string Joined() const;
    void Clear() { lines_.clear(); }

  private:
    friend class Log;
    std::vector<LogLine> lines_;
};

}  // namespace engine
