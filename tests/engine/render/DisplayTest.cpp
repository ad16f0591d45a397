/*
 * Checks what a display draws, saves and handles by reading its pixels back. The headless tests
 * look at clearing and at the PNG a screenshot writes, including the error for a bad path. The
 * window test opens SDL's dummy driver, hands events straight to HandleEvent and compares the
 * resulting layout with one computed by Letterbox::Fit.
 */
#include "engine/render/Display.h"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <fstream>
#include <stdexcept>

#include "RenderTestSupport.h"
#include "engine/core/Log.h"
#include "engine/platform/SdlWindow.h"
#include "tests/support/TempDir.h"

namespace engine::render {
namespace {

TEST(Display, ACoveredFrameLeavesTheCanvasToItsDraws) {
    auto display = Display::CreateHeadless({100, 100});
    display->BeginFrame({0, 0, 1, 1});
    display->GetPainter().FillRect({0, 0, 100, 100}, {1, 0, 0, 1});
    // The true marks the frame as covered, so the green clear is skipped and the red of the frame
    // before survives. The same call without it does clear.
    display->BeginFrame({0, 1, 0, 1}, true);
    shrine::test::ExpectNear(shrine::test::PixelAt(*display, 50, 50), {255, 0, 0, 255}, 0,
                             "not cleared");
    display->BeginFrame({0, 1, 0, 1});
    shrine::test::ExpectNear(shrine::test::PixelAt(*display, 50, 50), {0, 255, 0, 255}, 0,
                             "cleared");
}

TEST(Display, HeadlessScreenshotIsAPngOfTheCanvas) {
    shrine::test::TempDir dir;
    auto display = Display::CreateHeadless();
    EXPECT_TRUE(display->IsHeadless());
    EXPECT_EQ(display->CanvasSize(), (Size{540, 960}));
    display->BeginFrame({0, 0, 0, 1});
    Painter painter = display->GetPainter();
    // Drawing counts y from the bottom while image rows count from the top, so this floor fills
    // rows 860 to 959 of the PNG.
    painter.FillRect({0, 0, 540, 100}, {1, 0, 0, 1});  // a red floor
    const std::string path = dir.File("shot.png");
    display->SaveScreenshot(path);

    // Zeros to start with, so a missing or short file fails the comparison instead of leaving
    // stray bytes in it.
    char signature[8] = {};
    std::ifstream(path, std::ios::binary).read(signature, 8);
    EXPECT_EQ(std::string(signature, 8), std::string("\x89PNG\r\n\x1a\n", 8));

    SDL_Surface* loaded = IMG_Load(path.c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    // Converting to ARGB8888 lets each pixel be read as one Uint32, whatever format the PNG was
    // loaded in. The result is a new surface, so both have to be freed.
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(argb, nullptr);
    EXPECT_EQ(argb->w, 540);
    EXPECT_EQ(argb->h, 960);
    auto pixel = [&](int x, int y) {
        // The pitch is in bytes and may include padding, so a quarter of it, not the width, is the
        // step from row to row.
        return static_cast<const Uint32*>(argb->pixels)[y * argb->pitch / 4 + x];
    };
    EXPECT_EQ(pixel(10, 959), 0xFFFF0000u) << "floor at the bottom of the image";
    EXPECT_EQ(pixel(10, 0), 0xFF000000u);
    SDL_FreeSurface(argb);
}

TEST(Display, ScreenshotFailureNamesThePath) {
    auto display = Display::CreateHeadless({10, 10});
    display->BeginFrame();
    const std::string path = "/nonexistent-folder/shot.png";
    try {
        display->SaveScreenshot(path);
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
    }
}

// The dummy driver gives a real SDL window without a display, and unlike "offscreen" it loads
// no EGL, whose driver leaks at unload would fail the sanitizer run.
TEST(Display, WindowFollowsResizesAndF11) {
    LogCapture log;
    auto display =
        OpenSdlWindow({.size = {540, 960}, .videoDriver = "dummy", .renderDriver = "software"});
    ASSERT_FALSE(display->IsHeadless());
    EXPECT_TRUE(log.Contains("video driver dummy"));
    EXPECT_EQ(display->CanvasSize(), (Size{540, 960}));

    SDL_SetWindowSize(display->Window(), 1000, 960);
    SDL_Event resized{};
    resized.type = SDL_WINDOWEVENT;
    resized.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    resized.window.windowID = SDL_GetWindowID(display->Window());
    EXPECT_TRUE(display->HandleEvent(resized));
    int outW = 0;
    int outH = 0;
    SDL_GetRendererOutputSize(display->Renderer(), &outW, &outH);
    const Letterbox expected = Letterbox::Fit({1000, 960}, {outW, outH}, {540, 960});
    EXPECT_EQ(display->Layout().CanvasRect().x, expected.CanvasRect().x);
    EXPECT_EQ(display->CanvasSize(), expected.CanvasSize());
    EXPECT_EQ(outW, 1000) << "dummy windows have no HiDPI scale";

    // Drawing lands inside the canvas, the bars stay black.
    display->BeginFrame({1, 1, 1, 1});
    const SDL_Rect& canvas = display->Layout().CanvasRect();
    // SDL limits a read to the current viewport. A null one is the whole output, so the bar can be
    // reached too.
    SDL_RenderSetViewport(display->Renderer(), nullptr);
    // Both start at values that fail the checks below, so a read that writes nothing cannot pass.
    Uint32 bar = 1;
    Uint32 inside = 0;
    // A canvas 540 wide in an output of 1000 leaves bars of 230 on each side, which puts the
    // samples at x 115 and 240.
    const SDL_Rect barPixel{canvas.x / 2, 480, 1, 1};
    const SDL_Rect insidePixel{canvas.x + 10, 480, 1, 1};
    SDL_RenderReadPixels(display->Renderer(), &barPixel, SDL_PIXELFORMAT_ARGB8888, &bar, 4);
    SDL_RenderReadPixels(display->Renderer(), &insidePixel, SDL_PIXELFORMAT_ARGB8888, &inside, 4);
    // The mask drops the alpha byte and compares the colour alone.
    EXPECT_EQ(bar & 0xFFFFFF, 0u);
    EXPECT_EQ(inside & 0xFFFFFF, 0xFFFFFFu);

    SDL_Event f11{};
    f11.type = SDL_KEYDOWN;
    f11.key.keysym.sym = SDLK_F11;
    EXPECT_TRUE(display->HandleEvent(f11));
    EXPECT_TRUE(display->IsFullscreen());
    // The same key toggles, so a second press must return to the window.
    EXPECT_TRUE(display->HandleEvent(f11));
    EXPECT_FALSE(display->IsFullscreen());

    SDL_Event other{};
    other.type = SDL_KEYDOWN;
    other.key.keysym.sym = SDLK_a;
    // False tells the caller that the display did not take the event.
    EXPECT_FALSE(display->HandleEvent(other));
}

}  // namespace
}  // namespace engine::render
