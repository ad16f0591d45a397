#pragma once
// The frame loop and the services every component reaches: time, scenes, queries,
// scheduling, destruction. One Engine is current per process (tests make their own).
//
// Frame order: input; fixed steps (FixedUpdate, physics with its trigger callbacks);
// UI events; Start and Update; timers, task continuations and the main-thread queue;
// tweens; LateUpdate; render; end of frame (destroys, scene loads).

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/ResumeOnce.h"
#include "engine/core/Scene.h"
#include "engine/core/Subscription.h"

namespace engine {

struct Time {
    float deltaTime = 0;
    double time = 0;
    uint64_t frameCount = 0;
    float fixedDeltaTime = 0.02f;
};

// Scheduled runs with the timers and task continuations (network completions poll there).
enum class FramePhase { Input, Physics, UiEvents, Scheduled, Tweens, Render, EndOfFrame, Count };

class Engine {
  public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Current();
    static bool HasCurrent();

    // One frame of `deltaTime` seconds of engine time.
    void Frame(float deltaTime);
    const Time& GetTime() const { return time_; }
    int TargetFrameRate() const { return targetFrameRate_; }
    void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }

    // Engine pieces (input, physics, UI, tweens, renderer) hook into their phase; a hook
    // runs each frame until its subscription is disposed.
    Subscription AddHook(FramePhase phase, std::function<void()> hook);

    // Scenes. LoadScene replaces every non-persistent object at the end of the frame.
    Scene& ActiveScene() { return *active_; }
    Scene& PersistentScene() { return persistent_; }
    void LoadScene(const std::string& name);
    // Loads at once (start-up and tests).
    void LoadSceneNow(const std::string& name);

    // Active object by name or root path in the loaded scenes (persistent ones too).
    GameObject* Find(std::string_view nameOrPath) const;
    template <class T>
    T* FindObjectOfType() const {
        for (Component* c : live_) {
            if (auto* found = dynamic_cast<T*>(c); found && !c->destroyQueued_)
                return found;
        }
        return nullptr;
    }
    // The first object, active or not (or active only), whose path of names is `pathEnd` or
    // ends with "/" + `pathEnd` ("TermPanel/ConsentButton"). Tools and scripts name objects so.
    GameObject* FindByPathEnd(std::string_view pathEnd, bool activeOnly) const;
    // An active one if there is one, else the first inactive one: a later scene's put-away
    // copy of a persistent canvas holds the same names as the live one.
    GameObject* FindByPathEndActiveFirst(std::string_view pathEnd) const;
    // Every object with the tag that is active in a loaded scene.
    std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
    // The first object (active only, or any) that `match` accepts, in the active scene and
    // then the persistent one; the walk stops there.
    template <class F>
    GameObject* FindFirst(bool activeOnly, F&& match) const {
        for (const Scene* scene : LoadedScenes()) {
            if (GameObject* found = scene->FindFirst(activeOnly, match))
                return found;
        }
        return nullptr;
    }

    // Scheduling on engine time; callbacks run in the timers phase.
    void ScheduleAfter(float seconds, std::function<void()> callback);
    void ScheduleNextFrame(std::function<void()> callback);
    MainThreadQueue& Queue() { return queue_; }

    void QueueDestroy(GameObject& object);
    void QueueDestroy(Component& component);
    void DestroyNow(GameObject& object);

    // Called by GameObject when a component becomes active and enabled, or stops.
    void Activate(Component& component);
    void Deactivate(Component& component);

  private:
    struct Scheduled {
        double dueTime;
        uint64_t order;
        std::function<void()> callback;
    };

    void RunFixedSteps();
    void RunStartsAndUpdates();
    void RunScheduled();
    void RunLateUpdates();
    static void RunCallback(const std::function<void()>& callback);
    void EndOfFrame();
    void RunHooks(FramePhase phase);
    template <class F>
    void ForEachLive(F&& call);
    // Runs one callback of a component; an exception is logged with the component and object.
    template <class F>
    void Guard(Component& component, const char* callback, F&& body) {
        try {
            body();
        } catch (const std::exception& e) {
            LogCallbackError(component, callback, e);
        }
    }
    static void LogCallbackError(Component& component, const char* callback,
                                 const std::exception& error);
    void DestroyComponentNow(Component& component);
    void DestroyScene(Scene& scene);
    // The active scene, then the persistent one.
    std::array<const Scene*, 2> LoadedScenes() const { return {active_.get(), &persistent_}; }

    Time time_;
    int targetFrameRate_ = -1;
    double fixedAccumulator_ = 0;
    struct Hook {
        Subscription subscription;
        std::function<void()> run;
    };
    std::vector<Hook> hooks_[static_cast<int>(FramePhase::Count)];
    std::unique_ptr<Scene> active_;
    Scene persistent_{"DontDestroyOnLoad"};
    std::vector<Component*> live_;
    size_t pendingStarts_ = 0;
    bool liveHoles_ = false;
    std::vector<Scheduled> scheduled_;
    uint64_t scheduleOrder_ = 0;
    std::vector<std::function<void()>> nextFrame_;
    MainThreadQueue queue_;
    std::vector<std::weak_ptr<GameObject>> destroyObjects_;
    std::vector<std::weak_ptr<Component>> destroyComponents_;
    std::vector<std::string> sceneLoads_;
    Engine* previous_ = nullptr;
};

// co_await NextFrame(): resumes in the next frame's timers phase.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(coro::coroutine_handle<> handle) const {
        Engine::Current().ScheduleNextFrame(ResumeOnce(handle));
    }
    void await_resume() const noexcept {}
};

// co_await Delay(s): resumes once `seconds` of engine time have passed.
struct Delay {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(coro::coroutine_handle<> handle) const {
        Engine::Current().ScheduleAfter(seconds, ResumeOnce(handle));
    }
    void await_resume() const noexcept {}
};

// A new object in the active scene, or under `parent`.
GameObject& CreateObject(std::string name, GameObject* parent = nullptr);

}  // namespace engine
