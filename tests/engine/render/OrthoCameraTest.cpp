/*
 * Checks the conversions between world, screen and viewport space for an orthographic camera.
 * Screen points are canvas pixels from the bottom-left with the depth in front of the camera as z,
 * and viewport points are the same divided by the canvas size. The half-height of the view is
 * orthographicSize, and its width follows from the canvas aspect.
 */
#include "engine/render/OrthoCamera.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace engine::render {
namespace {

TEST(OrthoCamera, MapsTheViewOntoTheCanvas) {
    OrthoCamera camera({540, 960});
    camera.orthographicSize = 5;  // 10 units tall, 5.625 wide
    camera.position = {2, 1, -10};
    const Vector3 centre = camera.WorldToScreen({2, 1, 0});
    EXPECT_FLOAT_EQ(centre.x, 270);
    EXPECT_FLOAT_EQ(centre.y, 480);
    // Depth is the distance from the camera plane: 0 - (-10) = 10.
    EXPECT_FLOAT_EQ(centre.z, 10);
    // Half the view is 5 units high and 5 * 540 / 960 = 2.8125 wide, so this is the corner up and
    // right of the camera at (2, 1).
    const Vector3 topRight = camera.WorldToScreen({2 + 5 * 0.5625f, 6, 0});
    EXPECT_NEAR(topRight.x, 540, 1e-3);
    EXPECT_NEAR(topRight.y, 960, 1e-3);
    const Vector3 bottomLeft = camera.ScreenToWorld({0, 0, 10});
    EXPECT_NEAR(bottomLeft.x, 2 - 2.8125f, 1e-5);
    EXPECT_NEAR(bottomLeft.y, -4, 1e-5);
    EXPECT_FLOAT_EQ(bottomLeft.z, 0) << "depth 10 in front of a camera at z -10";
}

TEST(OrthoCamera, ConversionsRoundTrip) {
    OrthoCamera camera({1080, 1920});
    camera.orthographicSize = 7.5f;
    camera.position = {-3, 4, -10};
    const Vector3 points[] = {{0, 0, 0}, {-3, 4, 5}, {10.5f, -20.25f, 1}, {1e3f, -1e3f, 0}};
    for (const Vector3& p : points) {
        const Vector3 back = camera.ScreenToWorld(camera.WorldToScreen(p));
        // Float rounding grows with the size of a coordinate, so the tolerance grows with it too.
        EXPECT_NEAR(back.x, p.x, 1e-3 * (1 + std::abs(p.x)));
        EXPECT_NEAR(back.y, p.y, 1e-3 * (1 + std::abs(p.y)));
        EXPECT_NEAR(back.z, p.z, 1e-5);
        const Vector3 screen = camera.WorldToScreen(p);
        const Vector3 viewport = camera.ScreenToViewport(screen);
        const Vector3 again = camera.ViewportToScreen(viewport);
        EXPECT_NEAR(again.x, screen.x, 1e-2);
        EXPECT_NEAR(again.y, screen.y, 1e-2);
    }
    // 540 / 1080 = 0.5 and 480 / 1920 = 0.25, while the depth passes through unscaled.
    const Vector3 middle = camera.ScreenToViewport({540, 480, 3});
    EXPECT_FLOAT_EQ(middle.x, 0.5f);
    EXPECT_FLOAT_EQ(middle.y, 0.25f);
    EXPECT_FLOAT_EQ(middle.z, 3);
}

TEST(OrthoCamera, RayStartsOnTheCameraPlaneAndLooksAlongTheView) {
    OrthoCamera camera({540, 960});
    camera.position = {0, 0, -10};
    const Ray ray = camera.ScreenPointToRay({270, 960});
    EXPECT_FLOAT_EQ(ray.origin.x, 0);
    // The test sets no orthographicSize, so this relies on a default of 5: the top edge is 5 units
    // above the camera.
    EXPECT_FLOAT_EQ(ray.origin.y, 5);
    EXPECT_FLOAT_EQ(ray.origin.z, -10);
    EXPECT_FLOAT_EQ(ray.direction.x, 0);
    EXPECT_FLOAT_EQ(ray.direction.y, 0);
    EXPECT_FLOAT_EQ(ray.direction.z, 1);
}

TEST(OrthoCamera, RejectsAnEmptyCanvas) {
    EXPECT_THROW(OrthoCamera({0, 960}), std::invalid_argument);
}

}  // namespace
}  // namespace engine::render
