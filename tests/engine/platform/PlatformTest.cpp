/*
 * Drives whole platforms frame by frame and checks what SDL events do to the engine, the store,
 * the sound and the pointer. Events are pushed onto SDL's queue and take effect at the next Frame
 * call, so each check on their outcome comes after one. App wires an engine, a display, events and
 * audio to a platform. LifecycleTest adds a store in a temporary folder and tells from the
 * engine's clock whether a frame ran.
 */
#include "engine/platform/Platform.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Device.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/EventSystem.h"
#include "engine/input/Input.h"
#include "engine/platform/desktop/DesktopPlatform.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/store/Prefs.h"
#include "engine/store/Store.h"
#include "tests/support/TempDir.h"

namespace engine {
namespace {

// What the app hands a platform, made the way the app makes it.
struct App {
    // The order of the members matters here: engine is declared before audio, whose clock reads it
    // through this, so engine is built first and destroyed last. The clock also ties the audio to
    // this App's address.
    App(Platform& platform, const WindowOptions& window)
        : display(platform.OpenDisplay(window)),
          audio(platform.OpenAudio([this] { return engine.GetTime().time; })) {
        platform.Serve({engine, *display, events, *audio});
    }
    Engine engine;
    EventSystem events{engine, [](Vector2) { return std::vector<Graphic*>{}; },
                       [](Vector2 p) { return p; }};
    std::unique_ptr<render::Display> display;
    std::unique_ptr<AudioDevice> audio;
};

// SDL_PushEvent gives 1 for a queued event, 0 for one dropped by a filter and a negative number on
// error, so only 1 passes. The assertion leaves this helper alone; the calling test runs on.
void Inject(Uint32 type, Uint8 windowEvent = 0) {
    SDL_Event event{};
    event.type = type;
    event.window.event = windowEvent;
    ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
}

constexpr float kFrame = 1.0f / 60;

// A window on the dummy driver has no haptics and reports no safe area: each is said once,
// however often the platform is opened again.
TEST(DesktopPlatform, SaysOnceWhichDeviceServicesItLacks) {
    LogCapture log;
    // Platform and App are rebuilt in each round while the log capture spans both, so a message
    // repeated at the second opening would make its count 2.
    for (int i = 0; i < 2; ++i) {
        DesktopPlatform platform;
        App app(platform,
                {.title = "Platform test", .videoDriver = "dummy", .renderDriver = "software"});
        EXPECT_TRUE(platform.Frame(kFrame));
    }
    EXPECT_EQ(log.Count("platform: this device has no safe area"), 1u) << log.Joined();
    EXPECT_EQ(log.Count("platform: this device has no vibration"), 1u) << log.Joined();
    EXPECT_FALSE(Device::CanVibrate());
}

class LifecycleTest : public ::testing::Test {
  protected:
    // The members are built before this body runs, so the folder is there when the store opens.
    // The destructor's body runs before they go, so the store closes first.
    LifecycleTest() { Store::Open(dir_.Path()); }
    ~LifecycleTest() override { Store::Close(); }

    // Whether a frame ran: the engine's clock moved.
    bool FrameRuns() {
        // Frame handles the queued events before it decides whether to step the engine, so an
        // event injected just before this call already counts. Frame's own result is ignored, as
        // it tells whether the loop goes on and stays true in the background.
        const double before = app_.engine.GetTime().time;
        platform_.Frame(kFrame);
        return app_.engine.GetTime().time > before;
    }
    bool InBackground() { return platform_.AppLifecycle().InBackground(); }

    shrine::test::TempDir dir_;
    HeadlessPlatform platform_;
    // Must stay below platform_, which its initialiser uses. The small 54 by 96 canvas is what the
    // finger test scales its positions by.
    App app_{platform_, {.size = {54, 96}}};
};

struct LifecycleEvent {
    const char* name;
    Uint32 type;
    Uint8 windowEvent;
};

// A phone's app events, a desktop window minimised, a browser page hidden.
const LifecycleEvent kGoing[] = {
    {"app will enter background", SDL_APP_WILLENTERBACKGROUND, 0},
    {"app did enter background", SDL_APP_DIDENTERBACKGROUND, 0},
    {"window minimised", SDL_WINDOWEVENT, SDL_WINDOWEVENT_MINIMIZED},
    {"window hidden", SDL_WINDOWEVENT, SDL_WINDOWEVENT_HIDDEN},
};
// Each of these must bring the app back by itself, whichever event sent it away: 4 ways of going
// and 3 of coming make 12 pairs.
const LifecycleEvent kComing[] = {
    {"app did enter foreground", SDL_APP_DIDENTERFOREGROUND, 0},
    {"window restored", SDL_WINDOWEVENT, SDL_WINDOWEVENT_RESTORED},
    {"window shown", SDL_WINDOWEVENT, SDL_WINDOWEVENT_SHOWN},
};

TEST_F(LifecycleTest, TheBackgroundSavesTheStoreHoldsTheSoundAndStopsTheFrames) {
    for (const LifecycleEvent& going : kGoing) {
        for (const LifecycleEvent& coming : kComing) {
            SCOPED_TRACE(std::string(going.name) + ", then " + coming.name);
            // Adding 1 makes the value differ from the one saved in the round before, so there is
            // an unsaved change for the background to write.
            Prefs::SetInt("Level", Prefs::GetInt("Level") + 1);
            ASSERT_TRUE(FrameRuns());
            ASSERT_TRUE(Store::Current().HasUnsavedChanges());

            Inject(going.type, going.windowEvent);
            EXPECT_FALSE(FrameRuns());
            EXPECT_TRUE(InBackground());
            EXPECT_FALSE(Store::Current().HasUnsavedChanges()) << "saved on going";
            EXPECT_TRUE(app_.audio->OutputHeld());
            // No event is queued this time, so it is the remembered background state that holds
            // the frame back.
            EXPECT_FALSE(FrameRuns()) << "no frames while away";

            Inject(coming.type, coming.windowEvent);
            EXPECT_TRUE(FrameRuns());
            EXPECT_FALSE(InBackground());
            EXPECT_FALSE(app_.audio->OutputHeld());
        }
    }
}

TEST_F(LifecycleTest, LosingTheFocusOrGoingTwiceIsNoNewMove) {
    LogCapture log;
    Inject(SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_LOST);
    EXPECT_TRUE(FrameRuns()) << "a window behind another still plays";
    // All three arrive in one frame and mean the same move, so the log may tell of it only once.
    Inject(SDL_APP_WILLENTERBACKGROUND);
    Inject(SDL_APP_DIDENTERBACKGROUND);
    Inject(SDL_WINDOWEVENT, SDL_WINDOWEVENT_MINIMIZED);
    EXPECT_FALSE(FrameRuns());
    Inject(SDL_APP_WILLENTERFOREGROUND);
    Inject(SDL_APP_DIDENTERFOREGROUND);
    EXPECT_TRUE(FrameRuns());
    EXPECT_EQ(log.Count("lifecycle: in the background"), 1u) << log.Joined();
    EXPECT_EQ(log.Count("lifecycle: back in the foreground"), 1u) << log.Joined();
}

void InjectFinger(Uint32 type, SDL_FingerID finger, float x, float y) {
    SDL_Event event{};
    event.type = type;
    event.tfinger.fingerId = finger;
    event.tfinger.x = x;
    event.tfinger.y = y;
    ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
}

// A browser numbers its touches as it likes: the first finger down is the pointer whatever
// its id, a second one meanwhile moves nothing, and after the first lifts the next is.
TEST_F(LifecycleTest, TheFirstFingerDownIsThePointerWhateverItsId) {
    InjectFinger(SDL_FINGERDOWN, 7, 0.25f, 0.5f);
    InjectFinger(SDL_FINGERDOWN, 3, 0.75f, 0.75f);
    InjectFinger(SDL_FINGERMOTION, 3, 0.9f, 0.9f);
    // One frame takes all three events. Finger 3 moves last, yet the pointer must stay with finger
    // 7, at 54 * 0.25 = 13.5 and 96 * 0.5 = 48.
    ASSERT_TRUE(FrameRuns());
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_NEAR(Input::MousePosition().x, 54 * 0.25f, 0.5f);
    EXPECT_NEAR(Input::MousePosition().y, 96 * 0.5f, 0.5f);
    InjectFinger(SDL_FINGERUP, 7, 0.25f, 0.5f);
    ASSERT_TRUE(FrameRuns());
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    // With finger 3 lifted as well, no finger is down, and 12 becomes the first one again.
    InjectFinger(SDL_FINGERUP, 3, 0.9f, 0.9f);
    InjectFinger(SDL_FINGERDOWN, 12, 0.5f, 0.25f);
    ASSERT_TRUE(FrameRuns());
    EXPECT_TRUE(Input::GetMouseButtonDown(0)) << "the next finger down is the pointer";
    // SDL measures a touch from the top and the canvas from the bottom, so 0.25 down is 0.75 up:
    // 96 * 0.75 = 72.
    EXPECT_NEAR(Input::MousePosition().y, 96 * 0.75f, 0.5f);
    InjectFinger(SDL_FINGERUP, 12, 0.5f, 0.25f);
    ASSERT_TRUE(FrameRuns());
}

TEST_F(LifecycleTest, AnEndingAppSavesAndAQuitEndsTheLoop) {
    Prefs::SetInt("Level", 7);
    Inject(SDL_APP_TERMINATING);
    // Terminating saves within this frame but still returns true; it is SDL_QUIT that makes Frame
    // return false.
    EXPECT_TRUE(platform_.Frame(kFrame));
    EXPECT_FALSE(Store::Current().HasUnsavedChanges());
    Inject(SDL_QUIT);
    EXPECT_FALSE(platform_.Frame(kFrame));
}

}  // namespace
}  // namespace engine
