/*
 * Computes the largest rectangle of the wanted shape centred in the output, then converts
 * positions between window points and canvas pixels. Fit fixes the window size, density and
 * rectangle that the conversions read.
 */
#include "engine/render/Letterbox.h"

#include <cmath>
#include <stdexcept>
#include <string>

namespace engine::render {

Letterbox Letterbox::Fit(Size window, Size output, Size aspect) {
    if (aspect.w <= 0 || aspect.h <= 0 || output.w <= 0 || output.h <= 0 || window.w <= 0 ||
        window.h <= 0) {
        throw std::invalid_argument("Letterbox::Fit: sizes must be positive (window " +
                                    std::to_string(window.w) + "x" + std::to_string(window.h) +
                                    ", output " + std::to_string(output.w) + "x" +
                                    std::to_string(output.h) + ")");
    }
    Letterbox box;
    box.window_ = window;
    box.density_ = static_cast<float>(output.w) / static_cast<float>(window.w);
    // Compare in integers so an exact 9:16 output gets no one-pixel bar from rounding.
    const long long wide = static_cast<long long>(output.w) * aspect.h;
    const long long tall = static_cast<long long>(output.h) * aspect.w;
    // Output 1920x1080 with aspect 540x960 compares 1843200 with 583200, so the height stays 1080
    // and the width is 607.5, rounded to 608. Centring then gives x 656.
    if (wide > tall) {  // pillarbox: bars left and right
        box.canvas_.h = output.h;
        box.canvas_.w = static_cast<int>(std::lround(static_cast<double>(tall) / aspect.h));
    } else {  // letterbox: bars top and bottom (or none)
        box.canvas_.w = output.w;
        box.canvas_.h = static_cast<int>(std::lround(static_cast<double>(wide) / aspect.w));
    }
    box.canvas_.x = (output.w - box.canvas_.w) / 2;
    box.canvas_.y = (output.h - box.canvas_.h) / 2;
    return box;
}

// With density 2 and a 608x1080 canvas at x 656, window point (480, 270) becomes pixel (960, 540),
// then (304, 540) once the left bar is taken off and y is flipped.
Vector2 Letterbox::WindowToCanvas(float windowX, float windowY) const {
    const float px = windowX * density_ - static_cast<float>(canvas_.x);
    const float py = windowY * density_ - static_cast<float>(canvas_.y);
    return {px, static_cast<float>(canvas_.h) - py};
}

Vector2 Letterbox::CanvasToWindow(Vector2 canvas) const {
    const float px = canvas.x + static_cast<float>(canvas_.x);
    const float py = static_cast<float>(canvas_.h) - canvas.y + static_cast<float>(canvas_.y);
    return {px / density_, py / density_};
}

// Scales by the window size kept from Fit, so (0.5, 0.5) in a 960x540 window becomes (480, 270).
Vector2 Letterbox::TouchToCanvas(float normalizedX, float normalizedY) const {
    return WindowToCanvas(normalizedX * static_cast<float>(window_.w),
                          normalizedY * static_cast<float>(window_.h));
}

}  // namespace engine::render
