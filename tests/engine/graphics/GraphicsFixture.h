/*
 * Sets up drawing without a window and offers helpers to build a scene and check its pixels. The
 * constructor writes solid SVG pictures into a temporary directory, puts it in front of the
 * resource roots, then creates the display and the renderer. A test builds objects, calls Frame to
 * step the engine and draw, and reads the result with Pixel. The roots are global state, so the
 * destructor puts the earlier ones back.
 */
#pragma once
// A headless display with the scene renderer on a fresh engine, a few solid test pictures,
// and helpers to build canvas objects by their rectangle and read pixels back.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "engine/graphics/SceneRenderer.h"
#include "engine/render/Display.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "tests/engine/render/RenderTestSupport.h"
#include "tests/support/TempDir.h"

namespace shrine::test {
using namespace engine;

struct Rgb {
    int r, g, b;
    friend bool operator==(Rgb, Rgb) = default;
};

// Lets a failed comparison print the colours as numbers.
inline std::ostream& operator<<(std::ostream& out, Rgb c) {
    return out << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

// Channel by channel within `tolerance`.
inline ::testing::AssertionResult Near(Rgb got, Rgb want, int tolerance = 3) {
    if (std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance &&
        std::abs(got.b - want.b) <= tolerance) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "got " << got << ", want " << want;
}

// An object whose rectangle is `r` in its parent's rectangle (bottom-left based).
inline GameObject& Box(GameObject& parent, const std::string& name, Rect r,
                       Vector2 pivot = {0, 0}) {
    GameObject& object = CreateObject(name, &parent);
    RectLayout& layout = object.EditLayout();
    layout.anchorMin = layout.anchorMax = {0, 0};
    layout.pivot = pivot;
    // The position is that of the pivot, so the pivot's share of the size is added. A box {350,
    // 650, 100, 100} with pivot (0.5, 0.5) is placed at (400, 700) and still covers 350 to 450
    // across.
    layout.anchoredPosition = {r.x + r.width * pivot.x, r.y + r.height * pivot.y};
    layout.sizeDelta = {r.width, r.height};
    return object;
}

inline Image& SolidImage(GameObject& parent, const std::string& name, Rect r, Color color) {
    Image& image = Box(parent, name, r).AddComponent<Image>();
    image.color = color;
    return image;
}

class GraphicsFixture : public ::testing::Test {
  protected:
    explicit GraphicsFixture(Size canvas = {540, 960}) {
        previousRoots_ = Resources::Roots();
        std::filesystem::create_directories(assets_.Path() / "Test");
        // 100x50 pixels, solid white: tints show as themselves.
        WriteSvg("Test/white", 100, 50, "#ffffff");
        WriteSvg("Test/red", 100, 100, "#ff0000");
        auto roots = previousRoots_;
        // The earlier roots stay in the list, so pictures not written here can still be found.
        roots.insert(roots.begin(), assets_.Path());
        Resources::SetRoots(roots);
        display_ = render::Display::CreateHeadless(canvas);
        renderer_ = std::make_unique<SceneRenderer>(engine_, *display_);
    }
    ~GraphicsFixture() override {
        // The renderer was built on the display and the engine, so it goes first; the engine,
        // declared before both, goes last.
        renderer_.reset();
        display_.reset();
        Resources::SetRoots(previousRoots_);
    }

    void WriteSvg(const std::string& path, int w, int h, const std::string& fill) {
        // The stream is a temporary that closes at the end of this statement, so the file is
        // complete on return. It does not create directories, which is why the constructor makes
        // Test beforehand.
        std::ofstream(assets_.Path() / (path + ".svg"))
            << "<svg xmlns='http://www.w3.org/2000/svg' width='" << w << "' height='" << h
            << "'><rect width='" << w << "' height='" << h << "' fill='" << fill << "'/></svg>";
    }

    void Frame() { engine_.Frame(1.0f / 60); }

    GameObject& MakeCanvas(int sortingOrder = 0) {
        GameObject& object = CreateObject("Canvas");
        object.AddComponent<Canvas>().sortingOrder = sortingOrder;
        return object;
    }

    // Canvas pixel with the origin at the bottom-left.
    Rgb Pixel(int x, int y) const {
        // Counts pixels of the display, not canvas units: on a 270x480 display the canvas point
        // (100, 200) is read at (50, 100).
        const shrine::test::Rgba p = shrine::test::PixelAt(*display_, x, y);
        return {p.r, p.g, p.b};
    }

    Engine engine_;
    std::unique_ptr<render::Display> display_;
    std::unique_ptr<SceneRenderer> renderer_;

  private:
    shrine::test::TempDir assets_;
    std::vector<std::filesystem::path> previousRoots_;
};

}  // namespace shrine::test
