#include "app/ScriptRunner.h"

#include <yaml-cpp/yaml.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <regex>
#include <stdexcept>

#include "app/GameApp.h"
#include "engine/audio/RecordingAudioDevice.h"
#include "engine/core/Clock.h"
#include "engine/store/Prefs.h"
#include "engine/store/SecurePrefs.h"
#include "engine/ui/Text.h"

namespace {

// A step that did not hold; the message says what the runner saw.
class StepFailed : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

constexpr int kGestureFrames = 10;

engine::Vector2 Point(const YAML::Node& node) {
    if (!node.IsSequence() || node.size() != 2)
        throw StepFailed("expected [X, Y]");
    return {node[0].as<float>(), node[1].as<float>()};
}

std::string Describe(const YAML::Node& step) {
    std::string text = YAML::Dump(step);
    std::replace(text.begin(), text.end(), '\n', ' ');
    return text;
}

}  // namespace

int ScriptRunner::Run(const std::string& scriptFile, const std::string& screenshotDir) {
    screenshotDir_ = screenshotDir;
    YAML::Node steps;
    try {
        steps = YAML::LoadFile(scriptFile);
    } catch (const YAML::Exception& e) {
        std::fprintf(stderr, "%s:%d: cannot read script: %s\n", scriptFile.c_str(), e.mark.line + 1,
                     e.msg.c_str());
        return 2;
    }
    if (!steps.IsSequence()) {
        std::fprintf(stderr, "%s: a script is a list of steps\n", scriptFile.c_str());
        return 2;
    }
    int index = 0;
    for (const YAML::Node& step : steps) {
        ++index;
        try {
            RunStep(step);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "%s:%d: step %d (%s) failed: %s\n", scriptFile.c_str(),
                         step.Mark().line + 1, index, Describe(step).c_str(), e.what());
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
    return app_.GetEngine().FindByPathEnd(path, false);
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

void ScriptRunner::RunStep(const YAML::Node& step) {
    if (!step.IsMap() || step.size() != 1)
        throw StepFailed("a step is a one-key map");
    const std::string verb = step.begin()->first.as<std::string>();
    const YAML::Node arg = step.begin()->second;

    if (verb == "frames") {
        Frames(arg.as<int>());
    } else if (verb == "seconds") {
        app_.RunHeadless(arg.as<double>());
    } else if (verb == "clock") {
        static const std::regex pattern(R"((\d{4})-(\d{2})-(\d{2}) (\d{2}):(\d{2}):(\d{2}))");
        std::smatch m;
        std::string text = arg.as<std::string>();
        if (!std::regex_match(text, m, pattern))
            throw StepFailed("expected \"YYYY-MM-DD hh:mm:ss\"");
        engine::Clock::SetLocalNow({std::stoi(m[1]), std::stoi(m[2]), std::stoi(m[3]),
                                    std::stoi(m[4]), std::stoi(m[5]), std::stoi(m[6])});
    } else if (verb == "tap") {
        app_.TapHeadless(FindActive(arg.as<std::string>()));
    } else if (verb == "drag") {
        engine::Vector2 from = app_.ScreenPointOf(FindActive(arg["object"].as<std::string>()));
        Press(from, from + Point(arg["by"]));
    } else if (verb == "swipe") {
        Press(Point(arg["from"]), Point(arg["to"]));
    } else if (verb == "type") {
        engine::GameObject& field = FindActive(arg["object"].as<std::string>());
        if (!app_.TypeHeadless(field, arg["text"].as<std::string>()))
            throw StepFailed("'" + field.Path() + "' took no focus");
    } else if (verb == "expect_scene") {
        expectations_++;
        const std::string& now = app_.GetEngine().ActiveScene().Name();
        if (now != arg.as<std::string>())
            throw StepFailed("the scene is '" + now + "'");
    } else if (verb == "expect_text") {
        expectations_++;
        engine::GameObject& object = FindActive(arg["object"].as<std::string>());
        auto* text = object.GetComponentInChildren<engine::Text>();
        if (!text)
            throw StepFailed("'" + object.Path() + "' has no text");
        bool ok = arg["equals"]
                      ? text->text == arg["equals"].as<std::string>()
                      : text->text.find(arg["contains"].as<std::string>()) != std::string::npos;
        if (!ok)
            throw StepFailed("the text is \"" + text->text + "\"");
    } else if (verb == "expect_active") {
        expectations_++;
        std::string path = arg["object"].as<std::string>();
        engine::GameObject* object = FindAny(path);
        if (!object)
            throw StepFailed("no object '" + path + "'");
        bool active = object->ActiveInHierarchy();
        if (active != arg["active"].as<bool>()) {
            throw StepFailed(std::string("it is ") + (active ? "active" : "inactive"));
        }
    } else if (verb == "expect_log") {
        expectations_++;
        std::string wanted = arg.as<std::string>();
        const auto& lines = log_.Lines();
        for (size_t i = logSeen_; i < lines.size(); ++i) {
            if (lines[i].text.find(wanted) != std::string::npos) {
                logSeen_ = i + 1;
                return;
            }
        }
        throw StepFailed("no such log line since the last expect_log; the last lines were: " +
                         (lines.empty() ? std::string("(none)") : lines.back().text));
    } else if (verb == "expect_played") {
        expectations_++;
        auto* recorder = app_.Recorder();
        if (!recorder)
            throw StepFailed("sound is not being recorded");
        std::string wanted = arg.as<std::string>();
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
    } else if (verb == "expect_pref") {
        expectations_++;
        ExpectPref(arg);
    } else if (verb == "screenshot") {
        std::filesystem::path dir = screenshotDir_.empty() ? "." : screenshotDir_;
        std::filesystem::create_directories(dir);
        app_.Screenshot((dir / arg.as<std::string>()).string());
    } else {
        throw StepFailed("unknown step '" + verb + "'");
    }
}

void ScriptRunner::ExpectPref(const YAML::Node& expected) {
    std::string key = expected["key"].as<std::string>();
    bool secure = expected["secure"] && expected["secure"].as<bool>();
    auto text = [&] {
        return secure ? engine::SecurePrefs::GetString(key) : engine::Prefs::GetString(key);
    };
    if (expected["nonempty"]) {
        if (text().empty())
            throw StepFailed("'" + key + "' is empty");
        return;
    }
    std::string wanted = expected["equals"].as<std::string>();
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
