/*
 * Searches the game's screens breadth first by tapping their buttons. Walk keeps a queue of
 * states, each stored as the taps that lead to it, and TapEveryWay restarts the game and replays
 * those taps through Reach before every tap it checks. TapAndCheck takes a snapshot, taps, lets
 * the engine run and compares what came up with the snapshot and, for a failing server, with the
 * answered outcome. Object pointers die with each restart, so states and steps hold button paths
 * and ordinals, looked up afresh by FindControl. The helpers work on game_ and raycaster_, which
 * Reach must have set up first.
 */
#include "tests/e2e/ScreenExplorer.h"

#include <algorithm>
#include <deque>
#include <string_view>

#include "engine/graphics/CanvasTraversal.h"
#include "engine/http/HttpClient.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"

namespace shrine::test {

namespace {

// The reference canvas, in canvas units.
constexpr engine::Rect kCanvas{0, 0, 540, 960};
// Time let pass after a tap: fades (0.3 s), slides (0.5 s) and scene loads are over by then.
constexpr int kSettleFrames = 60;
// How long the game may go without an enabled control (a round of the coin game and its end).
constexpr double kMostWithoutControl = 15;
// How the task library reports a failure that no one awaited.
constexpr std::string_view kUnobserved = "task failed and nobody awaited it";
// A pop-up covers at least this share of the screen with a face that catches touches.
constexpr float kPopUpShare = 0.2f;

// Climbs the parent chain from `object` itself, so an object counts as under itself. A null
// `object` gives false, which lets callers pass TopmostAt's result straight in when nothing was
// hit.
bool IsUnder(const engine::GameObject* object, const engine::GameObject& root) {
    for (; object; object = object->Parent()) {
        if (object == &root)
            return true;
    }
    return false;
}

bool IsUnderAny(const engine::GameObject* object, const std::vector<engine::GameObject*>& roots) {
    return std::any_of(roots.begin(), roots.end(),
                       [object](const engine::GameObject* root) { return IsUnder(object, *root); });
}

// An inactive or dying object cuts off its whole subtree. The visitor sees a parent before its
// children, and LargestFace and the ordinals in Controls depend on that order.
template <class F>
void ForEachActive(engine::GameObject& object, F& visit) {
    if (object.IsDestroyed() || object.DestroyQueued() || !object.ActiveSelf())
        return;
    visit(object);
    for (const auto& child : object.Children())
        ForEachActive(*child, visit);
}

// Every active object of the loaded scenes, parents before children.
template <class F>
void ForEachActive(engine::Engine& engine, F&& visit) {
    // The active scene comes first, the persistent one second; both are walked because dialogs
    // live outside the scene that gets replaced.
    for (const engine::Scene* scene : {&engine.ActiveScene(), &engine.PersistentScene()}) {
        for (const auto& root : scene->Roots())
            ForEachActive(*root, visit);
    }
}

// Counts only the part on the canvas: a face 100 wide and 50 high that starts at x = 500 has 40 x
// 50 = 2000 units, not 5000. A big panel parked off screen therefore weighs little.
float Area(const engine::Rect& rect) {
    const engine::Rect visible = rect.Intersection(kCanvas);
    return visible.width * visible.height;
}

// The largest face of `root` that catches touches, on screen.
const engine::Graphic* LargestFace(engine::GameObject& root) {
    const engine::Graphic* largest = nullptr;
    auto visit = [&](engine::GameObject& object) {
        auto* face = object.GetComponent<engine::Graphic>();
        // The strict comparison keeps the first of two equally large faces, which is the parent
        // when a child fills it exactly. The result is null when nothing active under `root`
        // catches touches.
        if (face && object.HasRect() && face->CatchesTouches() &&
            (!largest || Area(object.WorldRect()) > Area(largest->gameObject().WorldRect()))) {
            largest = face;
        }
    };
    ForEachActive(root, visit);
    return largest;
}

// The failure's own messages and the busy veil, which a failed request is expected to show.
bool IsFailureMessage(const engine::GameObject& object) {
    // Matches by the start of the path, so everything inside these objects is covered too.
    const std::string path = object.Path();
    return path.starts_with("IndicatorCanvas") || path.starts_with("DialogCanvas/ErrorLog") ||
           path.starts_with("DialogCanvas/ReturnLoginPanel");
}

}  // namespace

// Drops the object pointer, which is valid only for the running game. `seconds` stays 0 and
// `failing` empty; TapAndCheck fills in the step that is replayed later.
ScreenExplorer::Step ScreenExplorer::StepOf(const Control& control) {
    Step step;
    step.control = control.path;
    step.ordinal = control.ordinal;
    return step;
}

// `server` is kept by reference and must outlive the explorer. No game runs until the first Reach;
// before that game_ is null.
ScreenExplorer::ScreenExplorer(ServerProcess& server, std::function<GameSession&()> startAtTitle,
                               Taps toHome, size_t maxDepth, std::filesystem::path shots)
    : server_(server),
      startAtTitle_(std::move(startAtTitle)),
      toHome_(std::move(toHome)),
      maxDepth_(maxDepth),
      shots_(std::move(shots)) {}

// Each state is tapped from its stored button list. With maxDepth 2, taps on the two roots lead to
// depth 1, which is queued; taps from there lead to depth 2, which is checked but not tapped
// further. The roots themselves are tapped whatever the limit is.
std::vector<Finding> ScreenExplorer::Walk() {
    struct State {
        Taps taps;
        size_t depth;
        std::string trail;  // the scenes passed through, as "LoginScene>GameScene"
        std::vector<Step> controls;
    };
    std::deque<State> queue;
    std::set<std::string> seen;
    // Home first, then the title it is reached from; a screen met again by another way
    // through the scenes is walked again, and must answer its buttons as before.
    for (const Taps& root : {toHome_, Taps{}}) {
        // Without a root there is nothing to walk from, so a failed replay here ends the whole
        // walk with this finding added.
        if (!Reach(root)) {
            Report("no way in", Where(root, nullptr), "the game did not get there");
            return findings_;
        }
        State state{root, 0, root.empty() ? "LoginScene" : "LoginScene>" + game_->Scene(), {}};
        const auto controls = Controls();
        for (const Control& control : controls)
            state.controls.push_back(StepOf(control));
        // insert().second is true only for a key not met before, so a state enters the queue once
        // per trail.
        if (seen.insert(state.trail + "|" + StateKey(controls)).second)
            queue.push_back(std::move(state));
    }
    while (!queue.empty()) {
        // Taken out of the queue before the loop, because the pushes below change the queue while
        // `state` is still being read.
        const State state = std::move(queue.front());
        queue.pop_front();
        for (const Step& wanted : state.controls) {
            for (const Outcome& outcome : TapEveryWay(state.taps, wanted)) {
                // The trail grows only when the scene changes. Going from home back to the title
                // gives "LoginScene>GameScene>LoginScene", which differs from the title's own
                // "LoginScene", so the title is walked again as a screen returned to.
                State next{state.taps, state.depth + 1, state.trail, outcome.next};
                if (!state.trail.ends_with(outcome.scene))
                    next.trail += ">" + outcome.scene;
                if (next.depth >= maxDepth_ ||
                    !seen.insert(next.trail + "|" + outcome.state).second) {
                    continue;
                }
                // outcome.step carries the time waited and any failing endpoints, so replaying it
                // brings back a state reached through a server error as well.
                next.taps.push_back(outcome.step);
                queue.push_back(std::move(next));
            }
        }
    }
    return findings_;
}

// Gives one outcome when the tap asks the server nothing, otherwise up to three: answered, failed
// with code 1, failed with code 2. If the replay or the button is missing, it stops and returns
// what it has so far.
std::vector<ScreenExplorer::Outcome> ScreenExplorer::TapEveryWay(const Taps& taps,
                                                                 const Step& wanted) {
    std::vector<Outcome> outcomes;
    // Each tap from the same state: a fresh start and the same taps again.
    for (const char* code : {"", "1", "2"}) {
        if (!Reach(taps))
            break;
        const auto controls = Controls();
        const Control* control = FindControl(controls, wanted);
        if (!control)
            break;
        if (outcomes.empty()) {
            outcomes.push_back(TapAndCheck(taps, *control, {}, nullptr));
            if (outcomes.front().requests.empty())
                break;
            continue;
        }
        // Code 1 keeps the player where they are; code 2 sends them back to the login.
        Step failing;
        // The endpoints to fail are known only from the answered tap, which is why that one has to
        // run first.
        failing.failing = outcomes.front().requests;
        failing.failCode = code;
        const Outcome answered = outcomes.front();
        outcomes.push_back(TapAndCheck(taps, *control, failing, &answered));
    }
    return outcomes;
}

// The set drops repeats, so an endpoint asked twice by one tap gets one fault. A step with nothing
// in `failing` leaves the server alone, which lets callers use this for every step.
void ScreenExplorer::FailServer(const Step& step) const {
    for (const std::string& endpoint :
         std::set<std::string>(step.failing.begin(), step.failing.end()))
        server_.Admin({"fault", "set", endpoint, "code", step.failCode});
}

// Clears every fault, not just this step's; it must follow each FailServer, or the next restart
// would log in against a failing server.
void ScreenExplorer::HealServer(const Step& step) const {
    if (!step.failing.empty())
        server_.Admin({"fault", "clear", "all"});
}

bool ScreenExplorer::Reach(const Taps& taps) {
    // The raycaster is built on the previous game's engine, so it goes before the next game starts
    // and is rebuilt on the new engine.
    raycaster_.reset();
    game_ = &startAtTitle_();
    raycaster_ = std::make_unique<engine::UiRaycaster>(game_->App().GetEngine());
    for (const Step& step : taps) {
        const auto controls = Controls();
        const Control* control = FindControl(controls, step);
        if (!control)
            return false;
        FailServer(step);
        game_->Tap(*control->object);
        // Waits as long as was recorded when the step was first taken, extra waiting included, so
        // the next button is looked for at the same moment of the game.
        game_->App().RunHeadless(step.seconds);
        HealServer(step);
    }
    scenes_.insert(game_->Scene());
    return true;
}

// Expects game_ in the state `taps` lead to and `control` found in that same game. `answered` is
// null for the plain tap; otherwise it is the outcome the failing run is measured against.
ScreenExplorer::Outcome ScreenExplorer::TapAndCheck(const Taps& taps, const Control& control,
                                                    const Step& failing, const Outcome* answered) {
    engine::Engine& engine = game_->App().GetEngine();
    const std::string where =
        Where(taps, &control) +
        (answered ? " (the server failing with code " + failing.failCode + ")" : "");
    // Held as Refs because the tap may destroy some of these objects.
    const auto before = ActiveObjects();
    // What was there before, seen or covered: a tap that uncovers it does not show it.
    const auto textsBefore = ShownTexts(false);
    const std::string sceneBefore = game_->Scene();
    const std::string stateBefore = StateKey(Controls());
    // Gone once another scene (or the same one afresh) is loaded.
    const auto& roots = engine.ActiveScene().Roots();
    const engine::Ref<engine::GameObject> sceneRoot(roots.empty() ? nullptr : roots.front().get());
    const size_t logBefore = game_->Log().Lines().size();
    // Throws away the requests made by the replay, so that those taken after the tap belong to the
    // tap alone.
    server_.TakeRequests();

    // Counts checked taps only; the replayed ones in Reach are left out.
    ++taps_;
    FailServer(failing);
    game_->Tap(*control.object);
    std::map<std::string, std::string> whileAsked;
    // Goes frame by frame to catch texts that are up only while a request is in flight. emplace
    // keeps the first wording seen at a path.
    for (int frame = 0; frame < kSettleFrames; ++frame) {
        game_->App().StepHeadless();
        if (engine::HttpClient::Shared().ActiveRequests() == 0)
            continue;
        for (const auto& [path, text] : ShownTexts(true)) {
            if (!textsBefore.contains(path))
                whileAsked.emplace(path, text);
        }
    }
    // The faults last for the settling frames only; the longer wait for a control below runs with
    // the server answering again.
    HealServer(failing);
    Outcome outcome;
    // Starts from `failing` so that the endpoints and the code stay in the step, then adds the
    // button and the time.
    outcome.step = failing;
    outcome.step.control = control.path;
    outcome.step.ordinal = control.ordinal;
    outcome.step.seconds = kSettleFrames / 60.0;
    outcome.requests = server_.TakeRequests();
    // The scene name alone would miss a reload of the same scene; its first root being gone
    // reveals that. A scene that had no roots counts as changed.
    const bool sceneChanged = !sceneRoot.Get() || game_->Scene() != sceneBefore;
    const auto shown = NewlyShown(before, sceneChanged);

    auto controls = Controls();
    // Waits in half seconds until a button can be tapped, at most 30 times. The recorded time thus
    // lies between 1 s and 16 s.
    for (double waited = 0; controls.empty() && waited < kMostWithoutControl; waited += 0.5) {
        game_->App().RunHeadless(0.5);
        outcome.step.seconds += 0.5;
        controls = Controls();
    }
    scenes_.insert(game_->Scene());
    if (controls.empty()) {
        Report("no enabled control", where,
               "in " + game_->Scene() + " nothing on top can be tapped for " +
                   std::to_string(static_cast<int>(kMostWithoutControl)) + " s");
    }
    CheckPopUps(shown, where);
    CheckWaysOut(shown, where);
    outcome.shown = ShownTexts(true);
    // Compared by path only: a text that changes its wording but stays on screen counts as
    // answered.
    for (const auto& [path, text] : whileAsked) {
        if (!outcome.shown.contains(path)) {
            Report("not answered", where,
                   "while the server is asked, " + path + " says \"" + text +
                       "\", which the answer takes back");
        }
    }
    // Two conditions must hold: the text was absent before the tap, and the answered run did not
    // end with it. A text already there, even if covered, is not blamed on the failure.
    if (answered) {
        for (const auto& [path, text] : outcome.shown) {
            if (!textsBefore.contains(path) && !answered->shown.contains(path)) {
                Report("not answered", where,
                       path + " says \"" + text + "\", which the server's answer does not show");
            }
        }
    }
    // A failure the server was told to make is logged on purpose, but never one that nobody
    // awaited: that one went past the code meant to handle it.
    const auto& lines = game_->Log().Lines();
    // Looks only at lines written since the tap. In a plain run every error counts; in a failing
    // run only those that begin with kUnobserved.
    for (size_t i = logBefore; i < lines.size(); ++i) {
        if (lines[i].level == engine::LogLevel::Error &&
            (!answered || lines[i].text.starts_with(kUnobserved))) {
            Report("error logged", where, lines[i].text);
        }
    }
    outcome.state = StateKey(controls);
    outcome.scene = game_->Scene();
    for (const Control& next : controls)
        outcome.next.push_back(StepOf(next));
    if (!answered) {
        // A button that did something on this screen does something however the screen was
        // reached (where to may differ: a back button goes back where the player came from).
        const bool idle = outcome.state == stateBefore;
        // Idle means the same scene with the same buttons on top. emplace stores the first result
        // and returns it on later visits, so a button that first led somewhere (false) and is now
        // idle (true) is reported.
        const auto [before, first] = answers_.emplace(
            stateBefore + "#" + control.path + "#" + std::to_string(control.ordinal), idle);
        if (!first && idle && !before->second) {
            Report("dead button", where,
                   sceneBefore + ": " + control.path +
                       " does nothing, unlike on the same screen reached another way");
        }
    }
    return outcome;
}

// The buttons are gathered first and ray-tested afterwards. A button counts when the topmost hit
// at its centre is the button or something inside it, such as its label; one that is covered or
// centred off the canvas is left out.
std::vector<ScreenExplorer::Control> ScreenExplorer::Controls() {
    std::vector<Control> controls;
    std::vector<engine::GameObject*> buttons;
    ForEachActive(game_->App().GetEngine(), [&](engine::GameObject& object) {
        auto* button = object.GetComponent<engine::Button>();
        if (button && button->IsInteractable() && object.HasRect())
            buttons.push_back(&object);
    });
    for (engine::GameObject* button : buttons) {
        const engine::Vector2 centre = button->WorldRect().Center();
        if (!kCanvas.Contains(centre) || !IsUnder(TopmostAt(centre), *button))
            continue;
        const std::string path = button->Path();
        // Numbers the buttons that share a path among those already accepted: two visible rows
        // with the path "List/Row/Buy" get 0 and 1, while a covered row takes no number.
        const auto ordinal = static_cast<size_t>(std::count_if(
            controls.begin(), controls.end(), [&](const Control& c) { return c.path == path; }));
        controls.push_back({path, ordinal, button});
    }
    return controls;
}

// The returned pointer lies inside `controls`, so the caller must keep that vector alive while
// using it.
const ScreenExplorer::Control* ScreenExplorer::FindControl(const std::vector<Control>& controls,
                                                           const Step& step) const {
    for (const Control& control : controls) {
        // Walk's steps hold full paths, while a step may also name just the end of one. The slash
        // keeps whole names apart: "StartButton" matches "Canvas/StartButton" but not
        // "Canvas/QuickStartButton".
        const bool named =
            control.path == step.control || control.path.ends_with("/" + step.control);
        if (named && control.ordinal == step.ordinal)
            return &control;
    }
    return nullptr;
}

// Sorted, so the order of the objects in the scene makes no difference. A key looks like
// "GameScene|A/Ok#0|B/Close#0"; texts are not part of it, so screens that differ only in wording
// are one state.
std::string ScreenExplorer::StateKey(const std::vector<Control>& controls) const {
    std::vector<std::string> names;
    for (const Control& control : controls)
        names.push_back(control.path + "#" + std::to_string(control.ordinal));
    std::sort(names.begin(), names.end());
    std::string key = game_->Scene();
    for (const std::string& name : names)
        key += "|" + name;
    return key;
}

std::vector<engine::Ref<engine::GameObject>> ScreenExplorer::ActiveObjects() const {
    std::vector<engine::Ref<engine::GameObject>> objects;
    ForEachActive(game_->App().GetEngine(),
                  [&](engine::GameObject& object) { objects.emplace_back(&object); });
    return objects;
}

// Returns the top of each newly active subtree, not the objects within it, so one opened panel
// gives one entry.
std::vector<engine::GameObject*> ScreenExplorer::NewlyShown(
    const std::vector<engine::Ref<engine::GameObject>>& before, bool sceneChanged) const {
    std::set<const engine::GameObject*> wasActive;
    for (const auto& object : before) {
        // Destroyed objects are dropped here; otherwise a new object at a reused address would
        // pass for an old one.
        if (engine::GameObject* alive = object.Get())
            wasActive.insert(alive);
    }
    engine::Engine& engine = game_->App().GetEngine();
    std::vector<engine::GameObject*> shown;
    ForEachActive(engine, [&](engine::GameObject& object) {
        const engine::GameObject* parent = object.Parent();
        // Skips what was already active and what lies under a new parent, since the parent stands
        // for it. A new root has no parent and goes on.
        if (wasActive.contains(&object) || (parent && !wasActive.contains(parent)))
            return;
        // A new scene is new all over; what opens over it comes from the persistent scene.
        if (sceneChanged && object.GetScene() != &engine.PersistentScene())
            return;
        const engine::Graphic* face = LargestFace(object);
        // The canvas has 518,400 square units, so the bar is 103,680: a face of 400 x 300 is a
        // pop-up, one of 300 x 300 is not.
        if (face &&
            Area(face->gameObject().WorldRect()) >= kPopUpShare * kCanvas.width * kCanvas.height) {
            shown.push_back(&object);
        }
    });
    return shown;
}

// With `seenOnly` false, covered texts are included, which gives the fuller list that TapAndCheck
// needs for what was there before.
std::map<std::string, std::string> ScreenExplorer::ShownTexts(bool seenOnly) const {
    // Every graphic in draw order: a text is seen unless something opaque lies over its
    // centre. A face over the whole screen is a veil, which what lies under shows through.
    struct Drawn final : engine::UiVisitor {
        void Visit(engine::Graphic& graphic, const engine::UiPlacement& placement) override {
            all.push_back({&graphic, placement});
        }
        std::vector<std::pair<engine::Graphic*, engine::UiPlacement>> all;
    } drawn;
    engine::CanvasTraversal traversal;
    traversal.CollectCanvases(game_->App().GetEngine());
    traversal.Visit(drawn);
    std::map<std::string, std::string> texts;
    for (size_t i = 0; i < drawn.all.size(); ++i) {
        const auto& [graphic, placement] = drawn.all[i];
        auto* text = dynamic_cast<const engine::Text*>(graphic);
        const engine::GameObject& object = graphic->gameObject();
        const engine::Vector2 centre = placement.rect.Center();
        // Leaves out what cannot be read on screen: empty, almost transparent, or with its centre
        // clipped away or off the canvas. Failure messages are skipped so that a failing run may
        // show them.
        if (!text || text->text.empty() || placement.groupAlpha * text->color.a < 0.01f ||
            !placement.Contains(centre) || !kCanvas.Contains(centre) || IsFailureMessage(object)) {
            continue;
        }
        // Only graphics drawn later can cover this one, so the search starts just after it.
        const bool covered =
            seenOnly &&
            std::any_of(drawn.all.begin() + static_cast<long>(i) + 1, drawn.all.end(),
                        [&](const auto& over) {
                            const engine::GameObject& above = over.first->gameObject();
                            const engine::Rect& rect = over.second.rect;
                            const bool veil = rect.Contains({kCanvas.x, kCanvas.y}) &&
                                              rect.Contains({kCanvas.width, kCanvas.height});
                            // Another text never covers, nor does an ancestor or descendant of
                            // this one. Opaque means group alpha times colour alpha above one
                            // half: 0.6 x 0.8 = 0.48 still lets the text count as seen.
                            return !dynamic_cast<const engine::Text*>(over.first) && !veil &&
                                   over.second.groupAlpha * over.first->color.a > 0.5f &&
                                   over.second.Contains(centre) && !IsUnder(&above, object) &&
                                   !IsUnder(&object, above);
                        });
        // Texts sharing a path leave one entry, the first drawn.
        if (!covered)
            texts.emplace(object.Path(), text->text);
    }
    return texts;
}

// Null when the ray hits nothing at that point.
engine::GameObject* ScreenExplorer::TopmostAt(engine::Vector2 canvasPoint) {
    const auto hits = raycaster_->Raycast(canvasPoint);
    return hits.empty() ? nullptr : &hits.front()->gameObject();
}

void ScreenExplorer::CheckPopUps(const std::vector<engine::GameObject*>& shown,
                                 const std::string& where) {
    for (engine::GameObject* popUp : shown) {
        const engine::Graphic* face = LargestFace(*popUp);
        // The centre of the visible part, not of the face: one from x = 270 to 810 is tested at
        // 405, whereas its own centre, 540, lies on the canvas edge.
        const engine::Vector2 centre =
            face->gameObject().WorldRect().Intersection(kCanvas).Center();
        const engine::GameObject* top = TopmostAt(centre);
        // Several things may open at one tap, so lying under another of the new ones is accepted.
        if (!IsUnderAny(top, shown)) {
            Report("pop-up under another", where,
                   popUp->Path() + " opened under " + (top ? top->Path() : std::string("nothing")));
        }
    }
}

// Looks at the newly shown panels and also at the active children of DialogCanvas, since a dialog
// open from before may have lost its last enabled button through this tap.
void ScreenExplorer::CheckWaysOut(const std::vector<engine::GameObject*>& shown,
                                  const std::string& where) {
    std::vector<engine::GameObject*> panels = shown;
    if (engine::GameObject* hub = game_->App().GetEngine().Find("DialogCanvas")) {
        for (const auto& child : hub->Children()) {
            // A panel queued for destruction is still among the children but is already on its way
            // out, so it is passed over.
            if (child->ActiveInHierarchy() && !child->DestroyQueued() &&
                std::find(panels.begin(), panels.end(), child.get()) == panels.end()) {
                panels.push_back(child.get());
            }
        }
    }
    const auto controls = Controls();
    for (engine::GameObject* panel : panels) {
        // A bare veil is no panel: it only keeps taps off what lies under the one it backs.
        const engine::Graphic* face = LargestFace(*panel);
        if (panel->Children().empty() || !face)
            continue;
        // One under another is left by the one on top first.
        const engine::Vector2 centre =
            face->gameObject().WorldRect().Intersection(kCanvas).Center();
        if (!IsUnder(TopmostAt(centre), *panel))
            continue;
        // Controls lists only enabled buttons on top, so being inside the panel is all that is
        // left to ask.
        const bool wayOut = std::any_of(controls.begin(), controls.end(), [&](const Control& c) {
            return IsUnder(c.object, *panel);
        });
        if (!wayOut)
            Report("no way out", where, panel->Path() + " has no enabled button on top");
    }
}

// The key leaves out `where`, so the same kind with another detail is a finding of its own.
void ScreenExplorer::Report(const std::string& kind, const std::string& where,
                            const std::string& detail) {
    // The same fault met along many walks is one finding, with the first walk that met it.
    if (!reported_.insert(kind + "|" + detail).second)
        return;
    findings_.push_back({kind, where, detail});
    std::filesystem::create_directories(shots_);
    // Numbered after the push, so the first picture is finding1.png and the numbers follow the
    // order of the findings.
    game_->App().Screenshot(
        (shots_ / ("finding" + std::to_string(findings_.size()) + ".png")).string());
}

// Gives for example "title > StartButton > ConsentButton (the server failing with code 2)". The
// failure of the last tap is not added here, as `last` is only a button; TapAndCheck appends it.
std::string ScreenExplorer::Where(const Taps& taps, const Control* last) const {
    std::string where = "title";
    for (const Step& step : taps) {
        where += " > " + step.control;
        if (!step.failing.empty())
            where += " (the server failing with code " + step.failCode + ")";
    }
    if (last)
        where += " > " + last->path;
    return where;
}

}  // namespace shrine::test
