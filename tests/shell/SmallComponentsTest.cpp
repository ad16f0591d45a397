/*
 * Checks two small shell components directly on objects made in code, with no layout file: the
 * busy indicator's blocker and spinner, and the rhythm of a blinking image.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "ShellFixture.h"
#include "engine/core/Device.h"
#include "engine/ui/Image.h"
#include "shell/ActivityIndicator.h"
#include "shell/Blink.h"

namespace {

constexpr float kFrame = 1.0f / 60;

TEST(ActivityIndicator, ShowsTheBlockerAndSpinnerUntilHidden) {
    ShellFixture fixture;
    engine::Engine engine;
    engine::GameObject& canvas = engine::CreateObject("IndicatorCanvas");
    engine::GameObject& ban = engine::CreateObject("Ban", &canvas);
    ban.SetActive(false);
    auto& indicator = canvas.AddComponent<Other::ActivityIndicator>();
    // Show() and Hide() act on this reference, so it is set before either call.
    indicator.ActivityIndicatorBan = engine::Ref<engine::GameObject>(&ban);
    indicator.Show();
    EXPECT_TRUE(ban.ActiveSelf());
    EXPECT_TRUE(engine::Device::BusySpinnerShown());
    engine.Frame(kFrame);
    indicator.Hide();
    EXPECT_FALSE(ban.ActiveSelf());
    EXPECT_FALSE(engine::Device::BusySpinnerShown());
}

TEST(Blink, PulsesItsImageOnceEveryTwoPiOverFiveSeconds) {
    ShellFixture fixture;
    engine::Engine engine;
    engine::GameObject& object = engine::CreateObject("Hint");
    auto& image = object.AddComponent<engine::Image>();
    auto& blink = object.AddComponent<Blink>();
    EXPECT_EQ(blink.thisObjType, Blink::ObjType::IMAGE);
    // Each starts at the opposite extreme, so the first sample replaces them.
    float lowest = 1, highest = 0;
    // One period is 2π/5, about 1.257 s or 75.4 frames, cut to 75. The last sample therefore falls
    // just short of a full cycle, within the tolerance around 0.5.
    const int frames = static_cast<int>(2 * 3.14159265f / 5 / kFrame);
    for (int i = 0; i < frames; ++i) {
        engine.Frame(kFrame);
        lowest = std::min(lowest, image.color.a);
        highest = std::max(highest, image.color.a);
    }
    EXPECT_NEAR(lowest, 0.0f, 0.01f);
    EXPECT_NEAR(highest, 1.0f, 0.01f);
    EXPECT_NEAR(image.color.a, 0.5f, 0.05f) << "a full cycle ends where it began";
}

}  // namespace
