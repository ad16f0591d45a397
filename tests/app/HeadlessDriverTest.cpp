// The driver the runner, the fixtures and the benchmarks share, on the real game offline:
// which copy of a path it finds, what it reads, and that its waits end at their bound.

#include "app/HeadlessDriver.h"

#include <gtest/gtest.h>

#include "app/GameApp.h"
#include "engine/core/Engine.h"
#include "engine/ui/Text.h"
#include "tests/support/TempDir.h"

namespace shrine::test {
namespace {

class HeadlessDriverTest : public ::testing::Test {
  protected:
    // Takes the folder as an argument and is static because it runs while the fixture's members
    // are still being initialized.
    static AppOptions Options(const TempDir& dir) {
        AppOptions options;
        options.headless = true;
        options.dataDir = dir.File("data");
        return options;
    }
    // A root holding a labelled child, hidden or shown.
    static engine::GameObject& Labelled(const std::string& root, const std::string& label,
                                        bool shown) {
        engine::GameObject& object = engine::CreateObject(root);
        engine::CreateObject("Label", &object).AddComponent<engine::Text>().text = label;
        object.SetActive(shown);
        return object;
    }

    // Each member is built from the one above it, so this order must stay: the app needs the
    // folder, the driver needs the app.
    TempDir dir_;
    GameApp app_{Options(dir_)};
    HeadlessDriver driver_{app_};
};

TEST_F(HeadlessDriverTest, APathFindsItsActiveCopyBeforeAHiddenOne) {
    // With no active copy present, the path falls back to the hidden one, which can be found and
    // read but not tapped.
    const engine::GameObject& hidden = Labelled("Copy", "put away", false);
    EXPECT_EQ(driver_.Find("Copy/Label"), hidden.Children().front().get());
    EXPECT_FALSE(driver_.Active("Copy/Label"));
    EXPECT_EQ(driver_.TextOf("Copy"), "put away") << "a hidden object reads what it would show";
    EXPECT_THROW(driver_.Tap("Copy"), HeadlessDriver::Failure);

    // The second root has the same name and is created later, yet it wins because it is active.
    const engine::GameObject& shown = Labelled("Copy", "live", true);
    EXPECT_EQ(driver_.Find("Copy/Label"), shown.Children().front().get());
    EXPECT_TRUE(driver_.Active("Copy/Label"));
    EXPECT_EQ(driver_.TextOf("Copy"), "live");

    EXPECT_EQ(driver_.Find("Nowhere"), nullptr);
    EXPECT_FALSE(driver_.Active("Nowhere"));
    try {
        // Find answers a missing path with null, while Object throws and names the path.
        driver_.Object("Nowhere");
        ADD_FAILURE() << "no object found";
    } catch (const HeadlessDriver::Failure& e) {
        EXPECT_STREQ(e.what(), "no object 'Nowhere'");
    }
}

TEST_F(HeadlessDriverTest, AWaitStepsNoFrameWhenItHoldsAndStopsAtItsBound) {
    const engine::Time& time = app_.GetEngine().GetTime();
    // A copy of the count, whereas time is a reference that follows the engine as frames pass.
    const uint64_t start = time.frameCount;
    EXPECT_TRUE(driver_.Until([] { return true; }, 10));
    EXPECT_EQ(time.frameCount, start);
    EXPECT_FALSE(driver_.Until([] { return false; }, 10));
    EXPECT_EQ(time.frameCount, start + 10);
    // The condition first holds three frames on, so the wait ends there and leaves the other seven
    // of its ten unused.
    EXPECT_TRUE(driver_.Until([&] { return time.frameCount == start + 13; }, 10));
    EXPECT_EQ(time.frameCount, start + 13);
}

}  // namespace
}  // namespace shrine::test
