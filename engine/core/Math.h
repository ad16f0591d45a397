#pragma once
// Small value types shared by every engine piece.

#include <cmath>
#include <numbers>

namespace engine {

struct Vector2 {
    float x = 0, y = 0;
    friend Vector2 operator+(Vector2 a, Vector2 b) { return {a.x + b.x, a.y + b.y}; }
    friend Vector2 operator-(Vector2 a, Vector2 b) { return {a.x - b.x, a.y - b.y}; }
    friend Vector2 operator*(Vector2 a, float s) { return {a.x * s, a.y * s}; }
    friend Vector2 operator*(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
    friend bool operator==(Vector2 a, Vector2 b) = default;
    float Length() const { return std::sqrt(x * x + y * y); }
};

struct Vector3 {
    float x = 0, y = 0, z = 0;
    Vector3() = default;
    Vector3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
    Vector3(Vector2 v) : x(v.x), y(v.y) {}
    Vector2 xy() const { return {x, y}; }
    friend Vector3 operator+(Vector3 a, Vector3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
    friend Vector3 operator-(Vector3 a, Vector3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
    friend Vector3 operator*(Vector3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
    friend bool operator==(Vector3 a, Vector3 b) = default;
    float Length() const { return std::sqrt(x * x + y * y + z * z); }
};

// Starts at `origin` and points along `direction` (unit length): a camera's view of a point.
struct Ray {
    Vector3 origin;
    Vector3 direction;
};

// Straight (not premultiplied) colour, each channel 0..1.
struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    friend bool operator==(Color, Color) = default;
    Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    static Color White() { return {1, 1, 1, 1}; }
    static Color Black() { return {0, 0, 0, 1}; }
    static Color Clear() { return {0, 0, 0, 0}; }
};

// An axis-aligned rectangle, (x, y) its bottom-left corner; y grows upwards, like the input
// and canvas coordinates.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    bool Contains(Vector2 p) const {
        return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
    }
    Vector2 Center() const { return {x + width / 2, y + height / 2}; }
    bool Overlaps(const Rect& o) const {
        return x < o.x + o.width && o.x < x + width && y < o.y + o.height && o.y < y + height;
    }
    // The part both cover; empty (zero size) when they do not meet.
    Rect Intersection(const Rect& o) const {
        const float left = std::fmax(x, o.x), bottom = std::fmax(y, o.y);
        const float right = std::fmin(x + width, o.x + o.width);
        const float top = std::fmin(y + height, o.y + o.height);
        return {left, bottom, std::fmax(0.0f, right - left), std::fmax(0.0f, top - bottom)};
    }
    friend bool operator==(Rect, Rect) = default;
};

// A size in whole pixels: a canvas, a window, a texture.
struct Size {
    int w = 0, h = 0;
    friend bool operator==(Size, Size) = default;
};

inline float Lerp(float a, float b, float t) {
    return a + (b - a) * t;
}
inline Vector3 Lerp(Vector3 a, Vector3 b, float t) {
    return {Lerp(a.x, b.x, t), Lerp(a.y, b.y, t), Lerp(a.z, b.z, t)};
}
inline Color Lerp(Color a, Color b, float t) {
    return {Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t), Lerp(a.a, b.a, t)};
}
inline float Clamp01(float v) {
    return v < 0 ? 0 : (v > 1 ? 1 : v);
}

inline constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;

// Turned counter-clockwise by `degrees` about the origin (the z axis; z stays).
inline Vector2 RotateZ(Vector2 v, float degrees) {
    if (degrees == 0)
        return v;
    const float c = std::cos(degrees * kDegToRad), s = std::sin(degrees * kDegToRad);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}
inline Vector3 RotateZ(Vector3 v, float degrees) {
    const Vector2 turned = RotateZ(v.xy(), degrees);
    return {turned.x, turned.y, v.z};
}

}  // namespace engine
