#pragma once
// Small value types shared by the renderer. Canvas pixels have their origin at the bottom-left
// corner with y up, the same convention as the input layer, so a touch position can be used
// with the camera and the drawing calls without flipping.

#include <algorithm>

namespace engine::render {

struct Vec2 {
    float x = 0;
    float y = 0;
};

struct Vec3 {
    float x = 0;
    float y = 0;
    float z = 0;
};

// Straight (not premultiplied) colour, each channel 0..1.
struct Color {
    float r = 1;
    float g = 1;
    float b = 1;
    float a = 1;

    static Color Lerp(const Color& from, const Color& to, float t) {
        t = std::clamp(t, 0.0f, 1.0f);
        return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t,
                from.b + (to.b - from.b) * t, from.a + (to.a - from.a) * t};
    }
};

// x, y is the bottom-left corner in canvas pixels.
struct Rect {
    float x = 0;
    float y = 0;
    float w = 0;
    float h = 0;
};

struct Size {
    int w = 0;
    int h = 0;
    bool operator==(const Size&) const = default;
};

}  // namespace engine::render
