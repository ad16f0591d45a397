/*
 * Gives each test its own engine, display, camera and asset files, then drives them by hand. The
 * constructor writes the files and points the shared resource roots at them; MakeModel then builds
 * a model from those files. Tests change the pose or the components, advance time with Frame or
 * Run, and look at the result through Pixel or through a hit test along RayAt. Both take the same
 * canvas pixel coordinates, so what is drawn and what is hit can be compared directly. The
 * destructor puts the shared roots back.
 */
#pragma once
// A headless display and scene renderer over a temporary asset folder holding a small test
// model: a red bar and a blue square in front of it, each on its own deformer.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/animation/Animator.h"
#include "engine/character/CharacterModel.h"
#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/SceneRenderer.h"
#include "engine/render/Display.h"
#include "tests/engine/render/RenderTestSupport.h"
#include "tests/support/TempDir.h"

namespace shrine::test {
using namespace engine;

// 100 art pixels to a world unit: with the default camera (96 canvas pixels a unit on a
// 540x960 canvas) an art pixel is 0.96 canvas pixels.
inline constexpr const char* kTestModel = R"(
parameters:
  - {id: Turn, min: -90, max: 90}
  - {id: Lift, min: 0, max: 100}
  - {id: Show, min: 0, max: 1, default: 1}
  - {id: Swing, min: -45, max: 45}
deformers:
  - {name: Arm, type: rotation, origin: [0, 0], angle: {Turn: 1}}
  - {name: Bend, type: warp, parent: Arm, rect: [0, -20, 200, 40], corners: {Lift: [[0, 0], [0, 1], [0, 0], [0, 1]]}}
  - {name: Patch, type: rotation, origin: [0, 0], offset: {Lift: [0, 0]}, angle: {Swing: 1}}
drawables:
  - {name: ArtMesh720, image: Test/red, rect: [0, -20, 200, 40], grid: [4, 1], parent: Bend}
  - {name: Square, image: Test/blue, rect: [-40, -40, 80, 80], parent: Patch, opacity: {Show: [0, 1]}}
lookAtSpeed: 1000
lookAt:
  - {parameter: Turn, axis: x, scale: 90}
gaze:
  - {parameter: Turn, axis: x, scale: 10}
  - {parameter: Lift, axis: y, scale: 20}
pendulums:
  - {output: Swing, inputs: {Turn: 0.01}, length: 1, damping: 3, scale: 20}
)";

// The default state writes Lift on every pass of its loop but has no curve for Turn, so tests can
// compare a parameter the motion owns with one it leaves alone. The other state takes Turn to 90
// and Lift to 50 in half a second and does not loop.
inline constexpr const char* kTestMotions = R"(
default: rest
states:
  - name: rest
    loop: true
    curves: {Lift: [[0, 0], [1, 0]]}
  - name: raise
    curves: {Turn: [[0, 0], [0.5, 90]], Lift: [[0, 0], [0.5, 50]]}
)";

class CharacterFixture : public ::testing::Test {
  protected:
    CharacterFixture() {
        // The roots are shared by the whole process, so they are saved here for the destructor to
        // restore.
        previousRoots_ = Resources::Roots();
        Write("Test/red.svg", Svg(200, 40, "#ff0000"));
        Write("Test/blue.svg", Svg(80, 80, "#0000ff"));
        Write("Test/model.yaml", kTestModel);
        Write("Test/motions.yaml", kTestMotions);
        Resources::SetRoots({assets_.Path()});
        display_ = render::Display::CreateHeadless({540, 960});
        // Keeps to the engine and display passed in here, so both must exist before it.
        renderer_ = std::make_unique<SceneRenderer>(engine_, *display_);
        GameObject& camera = CreateObject("Main Camera");
        camera.SetTag("MainCamera");
        camera.AddComponent<Camera>();
    }
    ~CharacterFixture() override {
        // The renderer was built on a reference to the display, so it goes first. These steps run
        // before the members are destroyed, so the temporary folder is removed only after the
        // roots have stopped pointing at it.
        renderer_.reset();
        display_.reset();
        Resources::SetRoots(previousRoots_);
    }

    // Made inactive so the fields are set before Awake, as the layout loader does.
    CharacterModel& MakeModel(bool animated = false) {
        GameObject& object = CreateObject("Model");
        object.SetActive(false);
        auto& model = object.AddComponent<CharacterModel>();
        // Named without its extension; the file written by the constructor is Test/model.yaml.
        model.model = "Test/model";
        // Without an Animator no motion writes to the pose, so values a test sets by hand are not
        // replaced by a curve.
        if (animated)
            object.AddComponent<Animator>().controller = "Test/motions";
        object.SetActive(true);
        return model;
    }

    // One fixed step of a sixtieth of a second, whatever the real time, so results do not depend
    // on the machine's speed.
    void Frame() { engine_.Frame(1.0f / 60); }
    void Run(float seconds) {
        // Adding a half before the cut rounds to the nearest frame, so a product just under a
        // whole number does not lose one: 0.3 s gives 18.5, cut to 18 frames.
        for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5f); ++i)
            Frame();
    }
    shrine::test::Rgba Pixel(int x, int y) const { return shrine::test::PixelAt(*display_, x, y); }
    // The main camera's ray through a canvas pixel.
    Ray RayAt(int x, int y) const {
        // The added half aims at the middle of the pixel, not its corner: pixel 270 is asked for
        // at 270.5.
        return Camera::Main()->ScreenPointToRay(
            Vector3{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f, 0});
    }

    // Declared before the renderer, which is built from it, and so destroyed after it.
    Engine engine_;
    std::unique_ptr<render::Display> display_;
    std::unique_ptr<SceneRenderer> renderer_;

  private:
    static std::string Svg(int w, int h, const std::string& fill) {
        // The rectangle covers the whole image, so a drawable shows one flat colour that pixel
        // checks can compare against.
        return "<svg xmlns='http://www.w3.org/2000/svg' width='" + std::to_string(w) +
               "' height='" + std::to_string(h) + "'><rect width='" + std::to_string(w) +
               "' height='" + std::to_string(h) + "' fill='" + fill + "'/></svg>";
    }
    void Write(const std::string& path, const std::string& text) {
        auto file = assets_.Path() / path;
        // Opening a file for writing does not create its folders, so they are made first.
        std::filesystem::create_directories(file.parent_path());
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // anything loads it. Binary mode keeps line ends as written.
        std::ofstream(file, std::ios::binary) << text;
    }

    shrine::test::TempDir assets_;
    std::vector<std::filesystem::path> previousRoots_;
};

}  // namespace shrine::test
