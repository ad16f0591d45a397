/*
 * Runs the game frame by frame: Frame advances the time, then calls the hooks and component
 * callbacks of each phase in a fixed order. Components enter the loop through Activate, which
 * appends them to live_, and leave through Deactivate, which only blanks their slot, so a pass
 * under way keeps its indices. Queued destroys and scene loads wait for EndOfFrame, which also
 * closes the blanks. Component callbacks go through Guard and scheduled ones through RunCallback,
 * so one that throws a std::exception is logged and the rest still run.
 */
#include "engine/core/Engine.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/LayoutLoader.h"
#include "engine/core/Log.h"

namespace engine {
namespace {
Engine* g_current = nullptr;
}

// Engines nest: the newest is current and remembers the one before it, so they must be destroyed
// in reverse order of creation.
Engine::Engine() : active_(std::make_unique<Scene>("Untitled")), previous_(g_current) {
    g_current = this;
}

Engine::~Engine() {
    // Scenes go while this engine is still current, since PropagateActivation does nothing without
    // one and callbacks may ask for Current().
    DestroyScene(*active_);
    DestroyScene(persistent_);
    // Tasks still waiting on this engine are destroyed with it (see ResumeOnce).
    scheduled_.clear();
    nextFrame_.clear();
    g_current = previous_;
}

Engine& Engine::Current() {
    if (!g_current)
        throw std::logic_error("no engine is running");
    return *g_current;
}

bool Engine::HasCurrent() {
    return g_current != nullptr;
}

Subscription Engine::AddHook(FramePhase phase, std::function<void()> hook) {
    Subscription subscription;
    hooks_[static_cast<int>(phase)].push_back({subscription, std::move(hook)});
    return subscription;
}

void Engine::RunHooks(FramePhase phase) {
    // By index: a hook may add another (a piece created on first use).
    auto& hooks = hooks_[static_cast<int>(phase)];
    for (size_t i = 0; i < hooks.size(); ++i) {
        if (hooks[i].subscription.Active())
            hooks[i].run();
    }
    // Disposed hooks are dropped only after the pass, so a hook that disposes another does not
    // shift the indices.
    std::erase_if(hooks, [](const Hook& hook) { return !hook.subscription.Active(); });
}

void Engine::Frame(float deltaTime) {
    time_.deltaTime = deltaTime;
    // Moves before any phase, so the whole frame reads one time and a timer falling due within
    // this step fires in this frame.
    time_.time += deltaTime;
    time_.frameCount++;
    RunHooks(FramePhase::Input);
    RunFixedSteps();
    RunHooks(FramePhase::UiEvents);
    RunStartsAndUpdates();
    RunScheduled();
    RunHooks(FramePhase::Tweens);
    RunLateUpdates();
    RunHooks(FramePhase::Render);
    EndOfFrame();
}

void Engine::LogCallbackError(Component& component, const char* callback,
                              const std::exception& error) {
    Log::Error(component.TypeName() + "." + callback + " on '" +
               (component.owner_ ? component.owner_->Path() : std::string("?")) +
               "' failed: " + error.what());
}

template <class F>
void Engine::ForEachLive(F&& call) {
    // Components enabled during the pass wait for the next one.
    for (size_t i = 0, n = live_.size(); i < n; ++i) {
        // Null if deactivated, perhaps earlier in this same pass. A component queued for
        // destruction gets no further calls from here.
        Component* c = live_[i];
        if (c && c->started_ && !c->destroyQueued_)
            call(*c);
    }
}

void Engine::RunFixedSteps() {
    // Whole steps are taken and the remainder is carried over: a 0.05 s frame runs two 0.02 s
    // steps and leaves about 0.01 s. fixedDeltaTime must be above zero or the loop would not end.
    fixedAccumulator_ += time_.deltaTime;
    // A small epsilon keeps 0.02 s steps exact at 50 and 60 frames per second.
    while (fixedAccumulator_ + 1e-9 >= time_.fixedDeltaTime) {
        fixedAccumulator_ -= time_.fixedDeltaTime;
        ForEachLive([&](Component& c) { Guard(c, "FixedUpdate", [&] { c.FixedUpdate(); }); });
        RunHooks(FramePhase::Physics);
    }
}

void Engine::RunStartsAndUpdates() {
    if (pendingStarts_ > 0) {
        // Collected first, because a Start may activate components and so grow live_ during the
        // walk.
        std::vector<Component*> starting;
        for (Component* c : live_) {
            if (c && !c->started_ && !c->destroyQueued_)
                starting.push_back(c);
        }
        // Components enabled by these Starts start in the next frame.
        pendingStarts_ = 0;
        for (Component* c : starting) {
            // An earlier Start may have disabled this one. It stays unstarted, and Activate counts
            // it again when it comes back.
            if (c->started_ || !c->live_)
                continue;
            // Set before the call, so a Start that throws is not repeated and the component still
            // gets its Updates.
            c->started_ = true;
            Guard(*c, "Start", [&] { c->Start(); });
        }
    }
    ForEachLive([&](Component& c) { Guard(c, "Update", [&] { c.Update(); }); });
}

void Engine::RunScheduled() {
    RunHooks(FramePhase::Scheduled);
    if (!scheduled_.empty()) {
        std::vector<Scheduled> due;
        // Timers not yet due move to the front and the rest are taken out before any runs, since
        // callbacks may schedule more. At time 1.0, timers due at 0.9 (order 7), 0.9 (order 3),
        // 0.8 (order 9) and 1.5 run as 9, 3, 7, and the last one stays.
        auto notDue = std::stable_partition(scheduled_.begin(), scheduled_.end(),
                                            [&](auto& s) { return s.dueTime > time_.time + 1e-9; });
        std::move(notDue, scheduled_.end(), std::back_inserter(due));
        scheduled_.erase(notDue, scheduled_.end());
        std::sort(due.begin(), due.end(), [](auto& a, auto& b) {
            return a.dueTime != b.dueTime ? a.dueTime < b.dueTime : a.order < b.order;
        });
        for (auto& s : due)
            RunCallback(s.callback);
    }
    // Emptied before running, so a callback that schedules itself again waits for the next pass
    // instead of looping here.
    auto resumeNow = std::move(nextFrame_);
    nextFrame_.clear();
    for (auto& resume : resumeNow)
        RunCallback(resume);
    queue_.Drain();
}

void Engine::RunCallback(const std::function<void()>& callback) {
    try {
        callback();
    } catch (const std::exception& e) {
        Log::Error(std::string("scheduled callback failed: ") + e.what());
    }
}

void Engine::RunLateUpdates() {
    ForEachLive([&](Component& c) { Guard(c, "LateUpdate", [&] { c.LateUpdate(); }); });
}

void Engine::EndOfFrame() {
    RunHooks(FramePhase::EndOfFrame);
    // Taken out first: whatever an OnDestroy queues on this list waits for the next frame's end.
    // The weak pointers skip components already freed.
    auto components = std::move(destroyComponents_);
    destroyComponents_.clear();
    for (auto& weak : components) {
        if (auto c = weak.lock(); c && !c->destroyed_)
            DestroyComponentNow(*c);
    }
    auto objects = std::move(destroyObjects_);
    destroyObjects_.clear();
    for (auto& weak : objects) {
        if (auto o = weak.lock(); o && !o->destroyed_)
            DestroyNow(*o);
    }
    auto loads = std::move(sceneLoads_);
    sceneLoads_.clear();
    // Several loads in one frame run in order, each replacing the one before. A failing load
    // throws out of Frame; liveHoles_ stays set, so a later frame closes the blanks.
    for (auto& name : loads)
        LoadSceneNow(name);
    if (liveHoles_) {
        // Last, when no pass is walking live_. [A, null, C] becomes [A, C], and C's slot_ must
        // change from 2 to 1 or Deactivate would blank the wrong entry.
        live_.erase(std::remove(live_.begin(), live_.end(), nullptr), live_.end());
        for (size_t i = 0; i < live_.size(); ++i)
            live_[i]->slot_ = i;
        liveHoles_ = false;
    }
}

void Engine::Activate(Component& c) {
    if (c.live_ || c.destroyed_)
        return;
    // Live before Awake, so lookups made in Awake find the component itself.
    c.live_ = true;
    c.slot_ = live_.size();
    live_.push_back(&c);
    if (!c.started_)
        pendingStarts_++;
    if (!c.awoken_) {
        // Set before the call, so an Awake that switches its object off and on does not run twice.
        c.awoken_ = true;
        Guard(c, "Awake", [&] { c.Awake(); });
        if (!c.live_)
            return;  // Awake disabled it
    }
    Guard(c, "OnEnable", [&] { c.OnEnable(); });
}

void Engine::Deactivate(Component& c) {
    if (!c.live_)
        return;
    c.live_ = false;
    // Blanked, not erased: erasing would shift the entries behind it and make their slot_ wrong.
    live_[c.slot_] = nullptr;
    liveHoles_ = true;
    Guard(c, "OnDisable", [&] { c.OnDisable(); });
}

void Engine::QueueDestroy(GameObject& object) {
    if (object.destroyQueued_ || object.destroyed_)
        return;
    // Stops repeat requests only. The object's components keep getting their callbacks until
    // EndOfFrame destroys it.
    object.destroyQueued_ = true;
    destroyObjects_.push_back(std::static_pointer_cast<GameObject>(object.SharedFromThis()));
}

void Engine::QueueDestroy(Component& component) {
    if (component.destroyQueued_ || component.destroyed_)
        return;
    component.destroyQueued_ = true;
    destroyComponents_.push_back(std::static_pointer_cast<Component>(component.SharedFromThis()));
}

void Engine::DestroyComponentNow(Component& c) {
    // The owner's list may hold the last reference, and the erase below would free the component
    // while it is in use.
    auto keep = c.SharedFromThis();
    Deactivate(c);
    if (c.awoken_)
        Guard(c, "OnDestroy", [&] { c.OnDestroy(); });
    c.destroyed_ = true;
    auto& list = c.owner_->components_;
    list.erase(std::remove_if(list.begin(), list.end(), [&](auto& p) { return p.get() == &c; }),
               list.end());
}

// The whole subtree gets OnDisable first, then OnDestroy from the deepest children up. Components
// that never awoke get no OnDestroy.
void Engine::DestroyNow(GameObject& object) {
    auto keep = object.SharedFromThis();
    if (object.ActiveInHierarchy())
        object.PropagateActivation(false);
    // Children first, like their creation in reverse.
    auto children = object.children_;
    // A copy, because each destroyed child removes itself from children_.
    for (auto& child : children) {
        if (!child->destroyed_)
            DestroyNow(*child);
    }
    auto components = object.components_;
    for (auto& c : components) {
        if (!c->destroyed_ && c->awoken_)
            Guard(*c, "OnDestroy", [&] { c->OnDestroy(); });
    }
    object.MarkDestroyed();
    object.DetachFromParent();
    // Cleared after detaching, because DetachFromParent needs scene_ to take a root out of its
    // scene.
    object.scene_ = nullptr;
}

void Engine::DestroyScene(Scene& scene) {
    auto roots = scene.roots_;
    for (auto& root : roots) {
        if (!root->destroyed_)
            DestroyNow(*root);
    }
    scene.roots_.clear();
}

void Engine::LoadScene(const std::string& name) {
    // Checked at the call, so a wrong name is logged and the present scene stays.
    if (!LayoutLoader::SceneExists(name)) {
        Log::Error("scene '" + name + "' does not exist (no layout " +
                   LayoutLoader::ScenePath(name) + ")");
        return;
    }
    sceneLoads_.push_back(name);
}

void Engine::LoadSceneNow(const std::string& name) {
    DestroyScene(*active_);
    // In place before the layout loads, so objects created while loading join the new scene. The
    // old one is already gone if loading fails.
    active_ = std::make_unique<Scene>(name);
    try {
        LayoutLoader::LoadScene(name, *active_);
    } catch (const std::exception& e) {
        Log::Error(e.what());
        throw;
    }
}

GameObject* Engine::Find(std::string_view nameOrPath) const {
    for (const Scene* scene : LoadedScenes()) {
        if (GameObject* found = scene->Find(nameOrPath))
            return found;
    }
    return nullptr;
}

namespace {

bool PathEndsWith(const std::string& fullPath, std::string_view end) {
    if (fullPath.size() < end.size() ||
        fullPath.compare(fullPath.size() - end.size(), end.size(), end) != 0)
        return false;
    // The match must begin at a whole name: "TermPanel/Button" fits "Canvas/TermPanel/Button", but
    // "Panel/Button" does not, as an 'm' comes before it.
    return fullPath.size() == end.size() || fullPath[fullPath.size() - end.size() - 1] == '/';
}

}  // namespace

GameObject* Engine::FindByPathEnd(std::string_view pathEnd, bool activeOnly) const {
    return FindFirst(activeOnly,
                     [&](GameObject& object) { return PathEndsWith(object.Path(), pathEnd); });
}

GameObject* Engine::FindByPathEndActiveFirst(std::string_view pathEnd) const {
    // Both scenes are searched for an active match first, so an active persistent object wins over
    // an inactive one in the active scene.
    if (GameObject* active = FindByPathEnd(pathEnd, true))
        return active;
    return FindByPathEnd(pathEnd, false);
}

std::vector<GameObject*> Engine::FindGameObjectsWithTag(std::string_view tag) const {
    std::vector<GameObject*> found;
    for (const Scene* scene : LoadedScenes()) {
        // Never accepts, so the walk sees every active object.
        scene->FindFirst(true, [&](GameObject& object) {
            if (object.CompareTag(tag))
                found.push_back(&object);
            return false;
        });
    }
    return found;
}

void Engine::ScheduleAfter(float seconds, std::function<void()> callback) {
    scheduled_.push_back(
        {time_.time + std::max(0.0f, seconds), scheduleOrder_++, std::move(callback)});
}

void Engine::ScheduleNextFrame(std::function<void()> callback) {
    nextFrame_.push_back(std::move(callback));
}

GameObject& CreateObject(std::string name, GameObject* parent) {
    auto object = GameObject::Create(std::move(name));
    if (parent) {
        object->SetParent(parent, false);
    } else {
        // Without a parent an engine must be running, or Current() throws.
        Engine::Current().ActiveScene().AddRoot(object);
    }
    return *object;
}

}  // namespace engine
