#pragma once
// Walks the game by its buttons against the reference server. From home (and the title),
// every enabled
// button on top of the screen is tapped in turn, each time from the same state (a fresh
// start on a copy of one device, then the taps that led there), and what each tap leads to
// is checked:
// - a pop-up it shows is drawn over everything else (the topmost thing at its centre is new);
// - every panel on the screen has an enabled button on top, a way out;
// - what it shows while the server is asked, or after the server failed, it also shows once
//   the server has answered: nothing is said that the server did not say;
// - no error is logged;
// - the game does not stay without an enabled control;
// - a button that did something on a screen does something on it however it was reached.
// A tap that asks the server is tapped again with the server failing those requests, once
// with the error that keeps the player where they are and once with the one that sends them
// back to the login; the walk goes on from there.

#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/graphics/UiRaycaster.h"
#include "tests/e2e/GameSession.h"
#include "tests/support/ServerProcess.h"

namespace shrine::test {

struct Finding {
    std::string kind;    // which check failed
    std::string where;   // the taps from the title
    std::string detail;  // what was seen
    std::string Describe() const { return kind + " | " + where + " | " + detail; }
};

class ScreenExplorer {
  public:
    // One tap of a walk: the button's path, which of the buttons on top with that path, the
    // engine time let pass after it, and the endpoints the server fails meanwhile with
    // result code `failCode`.
    struct Step {
        std::string control;
        size_t ordinal = 0;
        double seconds = 0;
        std::vector<std::string> failing;
        std::string failCode;
    };
    using Taps = std::vector<Step>;

    // `startAtTitle` starts a fresh game on a copy of the same device; `toHome` are the
    // taps that log in from its title. The walk goes `maxDepth` taps from home and from
    // the title. Each finding's screen is photographed into `shots`.
    ScreenExplorer(ServerProcess& server, std::function<GameSession&()> startAtTitle, Taps toHome,
                   size_t maxDepth, std::filesystem::path shots);

    std::vector<Finding> Walk();

    size_t TapCount() const { return taps_; }
    const std::set<std::string>& ScenesSeen() const { return scenes_; }

  private:
    struct Control {
        std::string path;
        size_t ordinal;
        engine::GameObject* object;
    };
    struct Outcome {
        Step step;
        std::string state;  // the key of the state the tap led to
        std::string scene;
        std::vector<std::string> requests;
        std::map<std::string, std::string> shown;  // text objects on screen, path -> text
        std::vector<Step> next;                    // the buttons on top after it
    };

    static Step StepOf(const Control& control);
    // Restarts and replays `taps`; false when a tap's button is not there this time.
    bool Reach(const Taps& taps);
    // The tap with the server answering, and again failing when it asked the server.
    std::vector<Outcome> TapEveryWay(const Taps& taps, const Step& wanted);
    // `answered`: the same tap's outcome with the server answering, when this one fails it.
    Outcome TapAndCheck(const Taps& taps, const Control& control, const Step& failing,
                        const Outcome* answered);
    void FailServer(const Step& step) const;
    void HealServer(const Step& step) const;

    // Enabled buttons whose centre shows them on top, in scene order.
    std::vector<Control> Controls();
    const Control* FindControl(const std::vector<Control>& controls, const Step& step) const;
    std::string StateKey(const std::vector<Control>& controls) const;
    // The objects active now, to tell what a tap shows.
    std::vector<engine::Ref<engine::GameObject>> ActiveObjects() const;
    // Newly active objects whose parent was active before, each with a touch-catching graphic.
    std::vector<engine::GameObject*> NewlyShown(
        const std::vector<engine::Ref<engine::GameObject>>& before, bool sceneChanged) const;
    // The texts on screen, path -> text; with `seenOnly`, those nothing opaque covers.
    std::map<std::string, std::string> ShownTexts(bool seenOnly) const;
    engine::GameObject* TopmostAt(engine::Vector2 canvasPoint);

    void CheckPopUps(const std::vector<engine::GameObject*>& shown, const std::string& where);
    void CheckWaysOut(const std::vector<engine::GameObject*>& shown, const std::string& where);
    void Report(const std::string& kind, const std::string& where, const std::string& detail);
    std::string Where(const Taps& taps, const Control* last) const;

    ServerProcess& server_;
    std::function<GameSession&()> startAtTitle_;
    Taps toHome_;
    size_t maxDepth_;
    std::filesystem::path shots_;
    // Whether each button of each screen did nothing the first time: state key # button.
    std::map<std::string, bool> answers_;
    GameSession* game_ = nullptr;
    std::unique_ptr<engine::UiRaycaster> raycaster_;
    std::vector<Finding> findings_;
    std::set<std::string> reported_;
    std::set<std::string> scenes_;
    size_t taps_ = 0;
};

}  // namespace shrine::test
