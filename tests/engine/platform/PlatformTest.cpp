#include "engine/platform/Platform.h"

#include <gtest/gtest.h>

#include "engine/core/Device.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/EventSystem.h"

namespace engine {
namespace {

// A window on the dummy driver has no haptics and reports no safe area: each is said once,
// however often the platform is opened again.
TEST(Platform, SaysOnceWhichDeviceServicesItLacks) {
    LogCapture log;
    Engine engine;
    EventSystem events(
        engine, [](Vector2) { return std::vector<Graphic*>{}; }, [](Vector2 p) { return p; });
    for (int i = 0; i < 2; ++i) {
        auto display = Platform::OpenWindow(
            {.title = "Platform test", .videoDriver = "dummy", .renderDriver = "software"});
        Platform platform(*display, events);
        bool quit = false;
        platform.PumpEvents(quit);
        EXPECT_FALSE(quit);
    }
    EXPECT_EQ(log.Count("platform: this device has no safe area"), 1u) << log.Joined();
    EXPECT_EQ(log.Count("platform: this device has no vibration"), 1u) << log.Joined();
    EXPECT_FALSE(Device::CanVibrate());
}

}  // namespace
}  // namespace engine
