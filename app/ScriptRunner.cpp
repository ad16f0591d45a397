#include "app/ScriptRunner.h"

#include <SDL.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <sstream>
#include <stdexcept>

#include "app/GameApp.h"
#include "engine/ads/VideoAdSdk.h"
#include "engine/audio/RecordingAudioDevice.h"
#include "engine/character/CharacterModel.h"
#include "engine/core/Clock.h"
#include "engine/core/Random.h"
#include "engine/store/Prefs.h"
#include "engine/store/SecurePrefs.h"
#include "engine/ui/Text.h"

namespace {

using engine::LayoutNode;

// A step that did not hold; the message says what the runner saw.
class StepFailed : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

constexpr int kGestureFrames = 10;

template <class V>
V As(const LayoutNode& node, const char* what) {
    if (auto value = node.As<V>())
        return *value;
    throw StepFailed(std::string("expected ") + what + ", not " + node.Describe());
}

const LayoutNode& Field(const LayoutNode& map, const char* key) {
    if (const LayoutNode* value = map.Find(key))
        return *value;
    throw StepFailed(std::string("needs '") + key + "'");
}

std::string Text(const LayoutNode& node) {
    return As<std::string>(node, "a text");
}

std::string TextField(const LayoutNode& map, const char* key) {
    return Text(Field(map, key));
}

engine::Vector2 Point(const LayoutNode& node) {
    if (!node.IsSequence() || node.Size() != 2)
        throw StepFailed("expected [X, Y], not " + node.Describe());
    return {As<float>(node[0], "a number"), As<float>(node[1], "a number")};
}

// The step as written, on one line, for messages.
std::string Describe(const LayoutNode& node) {
    if (node.IsScalar() || node.IsNull())
        return node.Text();
    std::string text = node.IsMap() ? "{" : "[";
    bool first = true;
    if (node.IsMap()) {
        for (const auto& entry : node.Entries()) {
            text += (first ? "" : ", ") + entry.key + ": " + Describe(entry.value);
            first = false;
        }
    } else {
        for (const LayoutNode& item : node.Items()) {
            text += (first ? "" : ", ") + Describe(item);
            first = false;
        }
    }
    return text + (node.IsMap() ? "}" : "]");
}

// A step for messages: "verb: argument" on one line.
std::string DescribeStep(const LayoutNode& step) {
    if (step.IsMap() && step.Size() == 1)
        return step.Entries()[0].key + ": " + Describe(step.Entries()[0].value);
    return Describe(step);
}

// The one entry of a step map: its verb and its argument.
const LayoutNode::Entry& VerbOf(const LayoutNode& step) {
    if (!step.IsMap() || step.Size() != 1)
        throw StepFailed("a step is a one-key map");
    return step.Entries()[0];
}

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
        ++index;
        try {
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

void ScriptRunner::Frames(int count) {
    for (int i = 0; i < count; ++i)
        app_.StepHeadless();
}

engine::GameObject* ScriptRunner::FindAny(const std::string& path) const {
    return app_.GetEngine().FindByPathEndActiveFirst(path);
}

engine::GameObject& ScriptRunner::FindActive(const std::string& path) const {
    if (engine::GameObject* found = app_.GetEngine().FindByPathEnd(path, true))
        return *found;
    throw StepFailed(FindAny(path) ? "object '" + path + "' is not active"
                                   : "no object '" + path + "'");
}

void ScriptRunner::Press(engine::Vector2 from, engine::Vector2 to) {
    engine::Input::Post({engine::PointerAction::Down, from});
    Frames(1);
    for (int i = 1; i <= kGestureFrames; ++i) {
        float t = static_cast<float>(i) / kGestureFrames;
        engine::Input::Post({engine::PointerAction::Move, from + (to - from) * t});
        Frames(1);
    }
    engine::Input::Post({engine::PointerAction::Up, to});
    Frames(1);
}

void ScriptRunner::RunStep(const std::string& verb, const LayoutNode& arg) {
    if (Expect(verb, arg)) {
        expectations_++;
    } else if (verb == "wait") {
        Wait(arg);
        expectations_++;
    } else if (verb == "frames") {
        Frames(As<int>(arg, "a frame count"));
    } else if (verb == "seconds") {
        app_.RunHeadless(As<double>(arg, "seconds"));
    } else if (verb == "clock") {
        static const std::regex pattern(R"((\d{4})-(\d{2})-(\d{2}) (\d{2}):(\d{2}):(\d{2}))");
        std::smatch m;
        std::string text = Text(arg);
        if (!std::regex_match(text, m, pattern))
            throw StepFailed("expected \"YYYY-MM-DD hh:mm:ss\"");
        engine::Clock::SetLocalNow({std::stoi(m[1]), std::stoi(m[2]), std::stoi(m[3]),
                                    std::stoi(m[4]), std::stoi(m[5]), std::stoi(m[6])});
    } else if (verb == "seed") {
        engine::Random::Seed(static_cast<uint32_t>(As<int>(arg, "a seed")));
    } else if (verb == "tap") {
        app_.TapHeadless(FindActive(Text(arg)));
    } else if (verb == "drag") {
        engine::Vector2 from = app_.ScreenPointOf(FindActive(TextField(arg, "object")));
        Press(from, from + Point(Field(arg, "by")));
    } else if (verb == "wheel") {
        engine::Vector2 at = app_.ScreenPointOf(FindActive(TextField(arg, "object")));
        engine::Input::Post(
            {engine::PointerAction::Wheel, at, As<float>(Field(arg, "by"), "a number of notches")});
        Frames(1);
    } else if (verb == "swipe") {
        Press(Point(Field(arg, "from")), Point(Field(arg, "to")));
    } else if (verb == "type") {
        engine::GameObject& field = FindActive(TextField(arg, "object"));
        if (!app_.TypeHeadless(field, TextField(arg, "text")))
            throw StepFailed("'" + field.Path() + "' took no focus");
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
        SDL_PushEvent(&event);
        Frames(1);
    } else if (verb == "screenshot") {
        std::filesystem::path dir = screenshotDir_.empty() ? "." : screenshotDir_;
        std::filesystem::create_directories(dir);
        app_.Screenshot((dir / Text(arg)).string());
    } else {
        throw StepFailed("unknown step '" + verb + "'");
    }
}

bool ScriptRunner::Expect(const std::string& verb, const LayoutNode& arg) {
    if (verb == "expect_scene") {
        const std::string& now = app_.GetEngine().ActiveScene().Name();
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
    const LayoutNode::Entry& inner = VerbOf(Field(arg, "for"));
    double timeout = As<double>(Field(arg, "timeout"), "a timeout in seconds");
    const int limit = static_cast<int>(std::ceil(timeout / GameApp::kHeadlessFrame - 1e-4));
    for (int frame = 0;; ++frame) {
        try {
            if (!Expect(inner.key, inner.value))
                throw std::invalid_argument("'" + inner.key + "' is not an expect step");
            return;
        } catch (const StepFailed& e) {
            if (frame >= limit) {
                throw StepFailed("still not after " + std::to_string(frame) +
                                 " frames: " + e.what());
            }
        }
        Frames(1);
    }
}

void ScriptRunner::ExpectText(const LayoutNode& arg) {
    engine::GameObject& object = FindActive(TextField(arg, "object"));
    auto* text = object.GetComponentInChildren<engine::Text>();
    if (!text)
        throw StepFailed("'" + object.Path() + "' has no text");
    const LayoutNode* equals = arg.Find("equals");
    bool ok = equals ? text->text == Text(*equals)
                     : text->text.find(TextField(arg, "contains")) != std::string::npos;
    if (!ok)
        throw StepFailed("the text is \"" + text->text + "\"");
}

void ScriptRunner::ExpectActive(const LayoutNode& arg) {
    std::string path = TextField(arg, "object");
    engine::GameObject* object = FindAny(path);
    if (!object)
        throw StepFailed("no object '" + path + "'");
    bool active = object->ActiveInHierarchy();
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
    engine::GameObject& object = FindActive(TextField(arg, "object"));
    auto* model = object.GetComponent<engine::CharacterModel>();
    if (!model)
        throw StepFailed("'" + object.Path() + "' is no character");
    const std::string param = TextField(arg, "param");
    if (model->Pose().IndexOf(param) < 0)
        throw StepFailed("'" + object.Path() + "' has no parameter '" + param + "'");
    const float value = model->Pose().Get(param);
    const LayoutNode* above = arg.Find("above");
    const LayoutNode* below = arg.Find("below");
    if (!above && !below)
        throw StepFailed("expected above: X or below: X");
    if (above && !(value > As<float>(*above, "a number")))
        throw StepFailed(param + " is " + std::to_string(value));
    if (below && !(value < As<float>(*below, "a number")))
        throw StepFailed(param + " is " + std::to_string(value));
}

void ScriptRunner::ExpectPref(const LayoutNode& expected) {
    std::string key = TextField(expected, "key");
    const LayoutNode* secureNode = expected.Find("secure");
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
    if (std::regex_match(wanted, integer)) {
        seen =
            std::to_string(secure ? engine::SecurePrefs::GetInt(key) : engine::Prefs::GetInt(key));
        if (seen == wanted)
            return;
    } else if (!secure && std::regex_match(wanted, real)) {
        float value = engine::Prefs::GetFloat(key);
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
