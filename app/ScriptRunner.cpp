/*
 * Reads a YAML list and carries out its steps in order against the running game, stopping at the
 * first that fails. A step is split into a verb and its argument, tried first as an expectation
 * and then as an action. Failures travel as exceptions up to Run, which reports them with the
 * step's line and number; only a wait catches some on the way, to try again. The places reached in
 * the log and in the recorded sounds are kept between steps, so expectations on them must follow
 * the order of events.
 */
#include "app/ScriptRunner.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <sstream>
#include <stdexcept>

#include "app/GameApp.h"
#include "app/ScriptSteps.h"
#include "engine/ads/VideoAdSdk.h"
#include "engine/audio/RecordingAudioDevice.h"
#include "engine/core/Clock.h"
#include "engine/core/Random.h"
#include "engine/store/Prefs.h"
#include "engine/store/SecurePrefs.h"

namespace {

using engine::LayoutNode;
using namespace script;

// Gives nothing when the file cannot be opened or parsed, having already printed why, so the
// caller only has to return its exit code.
std::optional<LayoutNode> ReadScript(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "%s: cannot open the script\n", file.c_str());
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    try {
        return LayoutNode::Parse(text.str(), file);
    } catch (const engine::LayoutError& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return std::nullopt;
    }
}

}  // namespace

int ScriptRunner::Run(const std::string& scriptFile, const std::string& screenshotDir) {
    screenshotDir_ = screenshotDir;
    std::optional<LayoutNode> steps = ReadScript(scriptFile);
    if (!steps)
        return 2;
    if (!steps->IsSequence()) {
        std::fprintf(stderr, "%s: a script is a list of steps\n", scriptFile.c_str());
        return 2;
    }
    int index = 0;
    for (const LayoutNode& step : steps->Items()) {
        // Counting before the step runs numbers the first step 1 in messages, and after the loop
        // the index is the number of steps. An empty list succeeds with 0.
        ++index;
        try {
            // Splitting the step inside the try means a malformed step is reported with its line
            // and number like any other failure.
            const LayoutNode::Entry& entry = VerbOf(step);
            RunStep(entry.key, entry.value);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "%s:%d: step %d (%s) failed: %s\n", scriptFile.c_str(),
                         step.Line(), index, DescribeStep(step).c_str(), e.what());
            return 1;
        }
    }
    std::printf("%s: %d steps, %d expectations held\n", scriptFile.c_str(), index, expectations_);
    return 0;
}

void ScriptRunner::RunStep(const std::string& verb, const LayoutNode& arg) {
    // An expectation that does not hold leaves by exception, so only those that held are counted.
    // A wait counts once, however often it checked.
    if (Expect(verb, arg)) {
        expectations_++;
    } else if (verb == "wait") {
        Wait(arg);
        expectations_++;
    } else if (verb == "frames") {
        driver_.Frames(As<int>(arg, "a frame count"));
    } else if (verb == "seconds") {
        driver_.Run(As<double>(arg, "seconds"));
    } else if (verb == "clock") {
        engine::Clock::SetLocalNow(LocalTime(arg));
    } else if (verb == "seed") {
        // The cast lets a negative seed through by wrapping it: -1 becomes 4294967295.
        engine::Random::Seed(static_cast<uint32_t>(As<int>(arg, "a seed")));
    } else if (verb == "tap") {
        driver_.Tap(Text(arg));
    } else if (verb == "drag") {
        driver_.Drag(TextField(arg, "object"), Point(Field(arg, "by")));
    } else if (verb == "wheel") {
        driver_.Wheel(TextField(arg, "object"), As<float>(Field(arg, "by"), "a number of notches"));
    } else if (verb == "swipe") {
        driver_.Swipe(Point(Field(arg, "from")), Point(Field(arg, "to")));
    } else if (verb == "type") {
        driver_.Type(TextField(arg, "object"), TextField(arg, "text"));
    } else if (verb == "ad") {
        // How the next requested video ad ends.
        std::optional<engine::ads::AdOutcome> outcome = engine::ads::AdOutcome::Parse(Text(arg));
        if (!outcome)
            throw StepFailed("expected finished, skipped, no-stock or failed REASON");
        engine::ads::VideoAdSdk::Shared().ScriptOutcome(*outcome);
    } else if (verb == "device") {
        // What a phone does to the app, as its platform hears it from SDL.
        SDL_Event event{};
        const std::string what = Text(arg);
        if (what == "background") {
            event.type = SDL_APP_DIDENTERBACKGROUND;
        } else if (what == "foreground") {
            event.type = SDL_APP_DIDENTERFOREGROUND;
        } else if (what == "render-reset") {
            event.type = SDL_RENDER_DEVICE_RESET;
        } else {
            throw StepFailed("expected background, foreground or render-reset");
        }
        // SDL copies the event into its queue, so the local one may go out of scope. The frame
        // then gives the platform a chance to take it up before the next step.
        SDL_PushEvent(&event);
        driver_.Frames(1);
    } else if (verb == "screenshot") {
        std::filesystem::path dir = screenshotDir_.empty() ? "." : screenshotDir_;
        std::filesystem::create_directories(dir);
        // The name is joined to the folder, so an absolute path in the script replaces the folder
        // altogether.
        app_.Screenshot((dir / Text(arg)).string());
    } else {
        throw StepFailed("unknown step '" + verb + "'");
    }
}

// Has three outcomes: true when the expectation held, false when the verb is not an expectation,
// and an exception when it did not hold. RunStep goes on to the actions on false, and Wait tries
// again on StepFailed.
bool ScriptRunner::Expect(const std::string& verb, const LayoutNode& arg) {
    if (verb == "expect_scene") {
        const std::string now = driver_.Scene();
        if (now != Text(arg))
            throw StepFailed("the scene is '" + now + "'");
    } else if (verb == "expect_text") {
        ExpectText(arg);
    } else if (verb == "expect_active") {
        ExpectActive(arg);
    } else if (verb == "expect_log") {
        ExpectLog(Text(arg));
    } else if (verb == "expect_played") {
        ExpectPlayed(Text(arg));
    } else if (verb == "expect_pref") {
        ExpectPref(arg);
    } else if (verb == "expect_param") {
        ExpectParam(arg);
    } else {
        return false;
    }
    return true;
}

// Steps frames until the expectation holds; a server reply or a fade then needs no
// guessed wait.
void ScriptRunner::Wait(const LayoutNode& arg) {
    // The inner step and the timeout are read before any frame runs, so a wait that lacks either
    // fails at once.
    const LayoutNode::Entry& inner = VerbOf(Field(arg, "for"));
    // A timeout of 2 seconds becomes 120 frames of the manual clock; real time plays no part.
    const int limit =
        GameApp::HeadlessFrames(As<double>(Field(arg, "timeout"), "a timeout in seconds"));
    std::string seen;
    const bool held = driver_.Until(
        [&] {
            try {
                // This is thrown as a type the catch below does not take, so a wrong verb ends the
                // wait on its first check instead of being retried until the timeout.
                if (!Expect(inner.key, inner.value))
                    throw std::invalid_argument("'" + inner.key + "' is not an expect step");
                return true;
            } catch (const StepFailed& e) {
                // Each failed check overwrites the last, so the final message tells how things
                // stood when the time ran out.
                seen = e.what();
                return false;
            }
        },
        limit);
    if (!held)
        throw StepFailed("still not after " + std::to_string(std::max(limit, 0)) +
                         " frames: " + seen);
}

void ScriptRunner::ExpectText(const LayoutNode& arg) {
    // The object has to be active, so text on a hidden one fails even if it would match.
    const std::string text = HeadlessDriver::TextOf(driver_.ActiveObject(TextField(arg, "object")));
    const LayoutNode* equals = arg.Find("equals");
    // When both keys are given, equals decides and contains is not looked at; with neither, the
    // step fails for want of contains.
    bool ok =
        equals ? text == Text(*equals) : text.find(TextField(arg, "contains")) != std::string::npos;
    if (!ok)
        throw StepFailed("the text is \"" + text + "\"");
}

void ScriptRunner::ExpectActive(const LayoutNode& arg) {
    const std::string path = TextField(arg, "object");
    // Takes inactive objects too, so the step can expect false; an object that does not exist
    // fails either way.
    const bool active = driver_.Object(path).ActiveInHierarchy();
    if (active != As<bool>(Field(arg, "active"), "true or false"))
        throw StepFailed(std::string("it is ") + (active ? "active" : "inactive"));
}

void ScriptRunner::ExpectLog(const std::string& wanted) {
    const auto& lines = log_.Lines();
    for (size_t i = logSeen_; i < lines.size(); ++i) {
        if (lines[i].text.find(wanted) != std::string::npos) {
            logSeen_ = i + 1;
            return;
        }
    }
    throw StepFailed("no such log line since the last expect_log; the last lines were: " +
                     (lines.empty() ? std::string("(none)") : lines.back().text));
}

void ScriptRunner::ExpectPlayed(const std::string& wanted) {
    auto* recorder = app_.Recorder();
    if (!recorder)
        throw StepFailed("sound is not being recorded");
    const auto& events = recorder->Events();
    std::string played;
    // Works like the log search, with a mark of its own. Only starts count, so stops and other
    // events are passed over and stay out of the failure message.
    for (size_t i = playedSeen_; i < events.size(); ++i) {
        if (events[i].kind != engine::AudioEventKind::Start)
            continue;
        if (events[i].clip == wanted) {
            playedSeen_ = i + 1;
            return;
        }
        played += (played.empty() ? "" : ", ") + events[i].clip;
    }
    throw StepFailed("played since the last expect_played: " +
                     (played.empty() ? "nothing" : played));
}

// A character's parameter as this frame's pose has it: her mouth open mid-line.
void ScriptRunner::ExpectParam(const LayoutNode& arg) {
    const std::string param = TextField(arg, "param");
    const float value = driver_.Param(TextField(arg, "object"), param);
    const LayoutNode* above = arg.Find("above");
    const LayoutNode* below = arg.Find("below");
    if (!above && !below)
        throw StepFailed("expected above: X or below: X");
    // Both bounds are strict and may be given together: above 0.2 with below 0.8 accepts 0.5 but
    // not 0.2. Written as a negated comparison, the test also fails for a value that is not a
    // number.
    if (above && !(value > As<float>(*above, "a number")))
        throw StepFailed(param + " is " + std::to_string(value));
    if (below && !(value < As<float>(*below, "a number")))
        throw StepFailed(param + " is " + std::to_string(value));
}

void ScriptRunner::ExpectPref(const LayoutNode& expected) {
    std::string key = TextField(expected, "key");
    const LayoutNode* secureNode = expected.Find("secure");
    // Without the secure key the ordinary preferences are read.
    bool secure = secureNode && As<bool>(*secureNode, "true or false");
    auto text = [&] {
        return secure ? engine::SecurePrefs::GetString(key) : engine::Prefs::GetString(key);
    };
    if (expected.Find("nonempty")) {
        if (text().empty())
            throw StepFailed("'" + key + "' is empty");
        return;
    }
    std::string wanted = TextField(expected, "equals");
    // Numbers compare as the store's numbers, everything else as text.
    static const std::regex integer(R"(-?\d+)"), real(R"(-?\d+\.\d*)");
    std::string seen;
    // The look of the wanted value picks the type to read: 12 is read as an integer, 1.5 as a
    // float and anything else as text. An integer is compared by its printed digits, so 7 matches
    // a stored 7 but 07 does not. Secure values have no float case, so there 1.5 is compared as
    // text.
    if (std::regex_match(wanted, integer)) {
        seen =
            std::to_string(secure ? engine::SecurePrefs::GetInt(key) : engine::Prefs::GetInt(key));
        if (seen == wanted)
            return;
    } else if (!secure && std::regex_match(wanted, real)) {
        float value = engine::Prefs::GetFloat(key);
        // The margin allows for rounding in stored floats: 0.30005 passes for 0.3, while 0.3002
        // does not.
        if (std::fabs(value - std::stof(wanted)) < 1e-4f)
            return;
        seen = std::to_string(value);
    } else {
        seen = text();
        if (seen == wanted)
            return;
    }
    throw StepFailed("'" + key + "' is \"" + seen + "\"");
}
