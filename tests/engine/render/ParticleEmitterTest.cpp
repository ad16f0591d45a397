/*
 * Runs particle emitters through fixed time steps and checks lifetimes, motion, colour,
 * repeatability and drawing. An emitter is built from settings, a position and a seed; Play
 * releases the burst, and Update then moves and ages the particles. Sparks supplies the shared
 * settings, which single tests alter before building an emitter.
 */
#include "engine/render/ParticleEmitter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "RenderTestSupport.h"
#include "engine/render/Display.h"

namespace engine::render {
namespace {

// Fading from opaque red to clear blue gives red, blue and alpha each a different value at every
// age, which the colour test relies on.
ParticleSettings Sparks() {
    ParticleSettings s;
    s.burstCount = 30;
    s.lifetime = 0.5f;
    s.startSpeed = 4;
    s.duration = 1;
    s.colorOverLife = ColorGradient({{0, {1, 0, 0, 1}}, {1, {0, 0, 1, 0}}});
    return s;
}

TEST(ParticleEmitter, BurstLivesItsLifetimeAndTheSystemItsDuration) {
    ParticleEmitter emitter(Sparks(), {0, 0}, 7);
    EXPECT_FALSE(emitter.IsAlive()) << "nothing before Play";
    emitter.Play();
    EXPECT_EQ(emitter.Particles().size(), 30u);
    for (int frame = 0; frame < 29; ++frame)
        emitter.Update(1.0f / 60);  // 0.483 s
    EXPECT_EQ(emitter.Particles().size(), 30u);
    // This brings the age to 0.483 + 0.033 = 0.517 s, past the lifetime of 0.5. The half second
    // further down then takes the total to 1.017, past the duration of 1.
    emitter.Update(1.0f / 30);  // past 0.5 s
    EXPECT_TRUE(emitter.Particles().empty());
    EXPECT_TRUE(emitter.IsAlive()) << "the duration still runs";
    emitter.Update(0.5f);
    EXPECT_FALSE(emitter.IsAlive());

    // Particles that outlive the duration keep the system alive.
    ParticleSettings longLived = Sparks();
    // At 1.5 s the duration of 1 is over but the particles, which live 2 s, are not; at 2.1 s both
    // are.
    longLived.lifetime = 2;
    ParticleEmitter lingering(longLived, {0, 0}, 7);
    lingering.Play();
    lingering.Update(1.5f);
    EXPECT_TRUE(lingering.IsAlive());
    lingering.Update(0.6f);
    EXPECT_FALSE(lingering.IsAlive());
}

TEST(ParticleEmitter, MotionFollowsSpeedSpreadAndGravity) {
    ParticleSettings s = Sparks();
    s.spreadDegrees = 0;
    s.directionDegrees = 0;  // straight right
    s.gravity = {0, -10};
    ParticleEmitter emitter(s, {1, 2}, 3);
    emitter.Play();
    // Ten steps make 0.1 s: the velocity falls to -10 * 0.1 = -1 and x reaches 1 + 4 * 0.1 = 1.4.
    // The height is only bounded, as its exact value depends on whether speed or position is
    // stepped first.
    for (int i = 0; i < 10; ++i)
        emitter.Update(0.01f);
    for (const Particle& p : emitter.Particles()) {
        EXPECT_NEAR(p.velocity.x, 4, 1e-4);
        EXPECT_NEAR(p.velocity.y, -1, 1e-4);
        EXPECT_NEAR(p.position.x, 1.4f, 1e-4);
        EXPECT_LT(p.position.y, 2);
    }

    // A cone of 90 degrees around up keeps every particle within 45 degrees of up.
    s.gravity = {};
    s.directionDegrees = 90;
    s.spreadDegrees = 90;
    ParticleEmitter cone(s, {0, 0}, 11);
    cone.Play();
    for (const Particle& p : cone.Particles()) {
        EXPECT_NEAR(std::hypot(p.velocity.x, p.velocity.y), 4, 1e-4);
        // A direction lies within 45 degrees of up exactly when y is at least the absolute value
        // of x. No Update has run, so these are the starting velocities.
        EXPECT_GE(p.velocity.y, std::abs(p.velocity.x) - 1e-4);
    }
}

TEST(ParticleEmitter, ColourFollowsTheGradientOverLife) {
    ParticleEmitter emitter(Sparks(), {0, 0}, 1);
    emitter.Play();
    emitter.Update(0.25f);  // half of the lifetime
    const Color c = emitter.ColorOf(emitter.Particles().front());
    EXPECT_NEAR(c.r, 0.5f, 1e-4);
    EXPECT_NEAR(c.b, 0.5f, 1e-4);
    EXPECT_NEAR(c.a, 0.5f, 1e-4);
}

TEST(ParticleEmitter, SameSeedSameRun) {
    ParticleEmitter a(Sparks(), {0, 0}, 42);
    ParticleEmitter b(Sparks(), {0, 0}, 42);
    // The calls on a and b alternate, so a random generator shared between them would make the
    // runs differ. The positions are compared exactly, without a tolerance.
    a.Play();
    b.Play();
    a.Update(0.1f);
    b.Update(0.1f);
    for (size_t i = 0; i < a.Particles().size(); ++i) {
        EXPECT_EQ(a.Particles()[i].position.x, b.Particles()[i].position.x);
        EXPECT_EQ(a.Particles()[i].position.y, b.Particles()[i].position.y);
    }
}

TEST(ParticleEmitter, DrawsWhereTheCameraSeesThem) {
    auto display = Display::CreateHeadless({540, 960});
    display->BeginFrame({0, 0, 0, 1});
    OrthoCamera camera(display->CanvasSize());
    ParticleSettings s = Sparks();
    // Without speed or an Update the whole burst stays at x 1 in its first colour, red. The camera
    // puts that at pixel 270 + 96 = 366, and a square 96 wide reaches down to 318, so the origin
    // at 270 stays black.
    s.startSpeed = 0;
    s.startSize = 1;  // 96 pixels at 96 pixels per unit
    ParticleEmitter emitter(s, {1, 0}, 5);
    emitter.Play();
    Painter painter = display->GetPainter();
    emitter.Draw(painter, camera);
    shrine::test::ExpectNear(shrine::test::PixelAt(*display, 270 + 96, 480), {255, 0, 0, 255}, 0,
                             "at x 1");
    shrine::test::ExpectNear(shrine::test::PixelAt(*display, 270, 480), {0, 0, 0, 255}, 0,
                             "origin");
}

TEST(ParticleEmitter, RejectsImpossibleSettings) {
    ParticleSettings s;
    s.lifetime = 0;
    EXPECT_THROW(ParticleEmitter(s, {0, 0}, 1), std::invalid_argument);
    // Key times run from 0 to 1, so 1.5 is refused, and so is a gradient without keys.
    EXPECT_THROW(ColorGradient(std::vector<GradientKey>{{1.5f, {}}}), std::invalid_argument);
    EXPECT_THROW(ColorGradient(std::vector<GradientKey>{}), std::invalid_argument);
}

}  // namespace
}  // namespace engine::render
