#pragma once
// Helpers for reading back what a headless display drew.

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

#include "engine/render/Display.h"

namespace shrine::test {
using namespace engine;
using namespace engine::render;

struct Rgba {
    int r, g, b, a;
};

// Canvas pixel with the origin at the bottom-left, like every drawing call.
inline Rgba PixelAt(const Display& display, int x, int y) {
    const Size canvas = display.CanvasSize();
    Uint32 p = 0;
    const SDL_Rect one{x, canvas.h - 1 - y, 1, 1};
    if (SDL_RenderReadPixels(display.Renderer(), &one, SDL_PIXELFORMAT_ARGB8888, &p, 4) != 0) {
        ADD_FAILURE() << "SDL_RenderReadPixels: " << SDL_GetError();
    }
    return {static_cast<int>((p >> 16) & 0xFF), static_cast<int>((p >> 8) & 0xFF),
            static_cast<int>(p & 0xFF), static_cast<int>(p >> 24)};
}

inline void ExpectNear(const Rgba& got, const Rgba& want, int tolerance, const std::string& where) {
    EXPECT_NEAR(got.r, want.r, tolerance) << where;
    EXPECT_NEAR(got.g, want.g, tolerance) << where;
    EXPECT_NEAR(got.b, want.b, tolerance) << where;
}

}  // namespace shrine::test
