/*
 * Checks which log lines reach the console, the file and a LogCapture, in development and release
 * builds. The log's file and echo are shared by the whole process, so a test that sets them puts
 * them back. The file is let go before it is read.
 */
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>

#include "engine/core/Device.h"
#include "tests/support/TempDir.h"

namespace engine {
namespace {

// Returns the whole file as one string; a file that cannot be opened gives an empty one.
std::string Read(const std::string& file) {
    std::ifstream in(file);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A window run: the console shows errors, the file keeps every line with its time (a
// release build only the errors).
TEST(Log, AWindowRunEchoesErrorsOnlyWhileTheFileKeepsEveryLine) {
    shrine::test::TempDir dir;
    Log::SetFile(dir.File("shrine.log"));
    Log::SetEcho(LogEcho::ErrorsOnly);
    testing::internal::CaptureStderr();
    Log::Info("BGMのボリューム0.6");
    Log::Error("audio: sound device unavailable");
    std::string console = testing::internal::GetCapturedStderr();
    Log::SetEcho(LogEcho::Everything);
    Log::SetFile({});

    EXPECT_EQ(console, "error: audio: sound device unavailable\n");
    // The match must cover the whole file, so an extra or missing line fails while the time may be
    // any digits.
    static const std::regex expected(
        Device::IsDevelopmentBuild()
            ? R"(\d\d:\d\d:\d\d\.\d{3} BGMのボリューム0\.6\n\d\d:\d\d:\d\d\.\d{3} error: audio: sound device unavailable\n)"
            : R"(\d\d:\d\d:\d\d\.\d{3} error: audio: sound device unavailable\n)");
    std::string file = Read(dir.File("shrine.log"));
    EXPECT_TRUE(std::regex_match(file, expected)) << file;
}

TEST(Log, DebugLinesReachTheConsoleOnlyInADevelopmentBuildButEveryCaptureSeesThem) {
    LogCapture capture;
    testing::internal::CaptureStderr();
    Log::Info("startしたよ");
    std::string console = testing::internal::GetCapturedStderr();
    EXPECT_EQ(console, Device::IsDevelopmentBuild() ? "startしたよ\n" : "");
    EXPECT_TRUE(capture.Contains("startしたよ"));
}

TEST(Log, EachRunStartsTheFileAfreshAndAnUnwritableFileIsAnError) {
    shrine::test::TempDir dir;
    std::ofstream(dir.File("shrine.log")) << "last run\n";
    Log::SetFile(dir.File("shrine.log"));
    // Nothing was logged in between, so it is opening the file that clears the old text.
    Log::SetFile({});
    EXPECT_EQ(Read(dir.File("shrine.log")), "");
    EXPECT_THROW(Log::SetFile(dir.Path() / "missing" / "shrine.log"), std::runtime_error);
}

}  // namespace
}  // namespace engine
