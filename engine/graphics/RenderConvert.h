/*
 * Copies colours, vectors and rectangles field by field between the engine's types and the
 * renderer's, with no scaling or flipping on the way.
 */
#pragma once
// The one place where the engine's value types meet the renderer's.

#include "engine/core/Math.h"
#include "engine/render/RenderTypes.h"

namespace engine {

inline render::Color ToRender(Color c) {
    return {c.r, c.g, c.b, c.a};
}
inline render::Vec2 ToRender(Vector2 v) {
    return {v.x, v.y};
}
inline render::Vec3 ToRender(Vector3 v) {
    return {v.x, v.y, v.z};
}
inline render::Rect ToRender(const Rect& r) {
    return {r.x, r.y, r.width, r.height};
}

inline Color FromRender(render::Color c) {
    return {c.r, c.g, c.b, c.a};
}
inline Vector2 FromRender(render::Vec2 v) {
    return {v.x, v.y};
}
inline Vector3 FromRender(render::Vec3 v) {
    return {v.x, v.y, v.z};
}
// The renderer's rectangle calls its sides w and h, so this one is no mirror image of ToRender.
inline Rect FromRender(const render::Rect& r) {
    return {r.x, r.y, r.w, r.h};
}

}  // namespace engine
