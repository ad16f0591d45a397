// A scene move with the renderer drawing every frame: the fade holds black until the new
// scene's textures are filled (a zero fill budget: one step a frame), for a bounded time.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "ShellFixture.h"
#include "engine/core/Engine.h"
#include "engine/graphics/SceneRenderer.h"
#include "engine/render/Display.h"
#include "engine/render/TextureCache.h"
#include "shell/FadeManager.h"

namespace {

constexpr float kFrame = 1.0f / 60;

std::string Svg(int w, int h) {
    return "<svg xmlns='http://www.w3.org/2000/svg' width='" + std::to_string(w) + "' height='" +
           std::to_string(h) + "'><rect width='" + std::to_string(w) + "' height='" +
           std::to_string(h) + "' fill='#c04020'/></svg>";
}

// A canvas with `count` pictures of 40x40 named Image/p0... and, when `background`, one
// full-screen picture under them.
std::string SceneOfPictures(int count, bool background) {
    std::string yaml =
        "objects:\n  - name: Canvas\n    components: [{type: UI.Canvas}]\n"
        "    children:\n";
    if (background) {
        yaml +=
            "      - name: Background\n"
            "        rect: {anchorMin: [0, 0], anchorMax: [1, 1], size: [0, 0]}\n"
            "        components: [{type: UI.Image, sprite: Image/bg}]\n";
    }
    for (int i = 0; i < count; ++i) {
        yaml += "      - name: P" + std::to_string(i) +
                "\n        rect: {anchorMin: [0, 0], anchorMax: [0, 0], pos: [" +
                std::to_string(30 + i * 10) + ", 100], size: [40, 40]}\n" +
                "        components: [{type: UI.Image, sprite: Image/p" + std::to_string(i) +
                "}]\n";
    }
    return yaml;
}

// What one scene move looked like, frame by frame, once the new scene was in.
struct Move {
    std::vector<float> alphas;  // each frame's overlay opacity
    int blackFrames = 0;
    int loadsAtFirstVisible = -1;
};

class FadeFill : public ::testing::Test {
  protected:
    static constexpr int kPictures = 40;

    void SetUp() override {
        fixture.Write("Scenes/Start.yaml",
                      "objects:\n  - name: Fade\n    components: [{type: FadeManager}]\n");
        fixture.Write("Scenes/Reveal.yaml", SceneOfPictures(2, true));
        fixture.Write("Scenes/Crowded.yaml", SceneOfPictures(kPictures, false));
        fixture.Write("Image/bg.svg", Svg(540, 960));
        for (int i = 0; i < kPictures; ++i)
            fixture.Write("Image/p" + std::to_string(i) + ".svg", Svg(40, 40));
        engine.LoadSceneNow("Start");
    }
    void StartRenderer() {
        display = engine::render::Display::CreateHeadless({540, 960});
        renderer = std::make_unique<engine::SceneRenderer>(engine, *display);
        renderer->Fill().SetPerFrame(std::chrono::seconds(0));
    }
    void TearDown() override {
        renderer.reset();
        display.reset();
    }
    int Loads() const { return renderer ? renderer->Textures().LoadCount() : 0; }

    Move MoveTo(const std::string& scene) {
        FadeManager& fade = *FadeManager::Instance();
        fade.LoadScene(scene, FadeManager::kSceneFade);
        Move move;
        for (int frame = 0; fade.isFading && frame < 300; ++frame) {
            const bool arrived = engine.ActiveScene().Name() == scene;
            engine.Frame(kFrame);
            if (!arrived)
                continue;
            const float alpha = fade.isFading ? fade.fadeAlpha : 0;
            move.alphas.push_back(alpha);
            if (alpha >= 1)
                ++move.blackFrames;
            else if (move.loadsAtFirstVisible < 0)
                move.loadsAtFirstVisible = Loads();
        }
        EXPECT_FALSE(fade.isFading);
        return move;
    }

    ShellFixture fixture;
    engine::Engine engine;
    std::unique_ptr<engine::render::Display> display;
    std::unique_ptr<engine::SceneRenderer> renderer;
};

TEST_F(FadeFill, TheScreenStaysBlackUntilEveryPictureIsInTheCache) {
    StartRenderer();
    const Move move = MoveTo("Reveal");
    // The background's 960 rows in bands, then the two small pictures, one step a frame.
    const int steps = 960 / engine::render::TextureCache::kBandRows + 2;
    EXPECT_EQ(move.blackFrames, steps);
    EXPECT_EQ(move.loadsAtFirstVisible, 3);
    engine.Frame(kFrame);
    EXPECT_EQ(Loads(), 3) << "nothing was left for a visible frame";
}

// The renderer has to draw the new scene once to know; that one black frame is all a move to
// cached pictures costs over a move with no renderer.
TEST_F(FadeFill, AMoveToCachedPicturesHoldsOnlyTheFrameThatSeesThem) {
    const Move plain = MoveTo("Reveal");
    MoveTo("Start");
    StartRenderer();
    MoveTo("Reveal");
    MoveTo("Start");
    const int loads = Loads();
    const Move cached = MoveTo("Reveal");
    std::vector<float> want{1};
    want.insert(want.end(), plain.alphas.begin(), plain.alphas.end());
    EXPECT_EQ(cached.alphas, want);
    EXPECT_EQ(plain.blackFrames, 0);
    EXPECT_EQ(Loads(), loads);
}

TEST_F(FadeFill, TheWaitIsBounded) {
    StartRenderer();
    const Move move = MoveTo("Crowded");
    // The first black frame, then at most the bounded wait.
    const int bound = static_cast<int>(FadeManager::kMaxTextureWait / kFrame + 0.5f);
    EXPECT_GE(move.blackFrames, bound);
    EXPECT_LE(move.blackFrames, bound + 2);
    EXPECT_LT(move.blackFrames, kPictures);
    EXPECT_EQ(Loads(), kPictures) << "the rest loaded once the screen showed";
}

}  // namespace
