// World drawing: sprites and particles through the main camera, camera conversions,
// leaving the view, and the components' layout fields.

#include <gtest/gtest.h>

#include "GraphicsFixture.h"
#include "engine/core/LayoutLoader.h"
#include "engine/core/Random.h"
#include "engine/graphics/BloomVolume.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/GraphicsComponents.h"
#include "engine/graphics/ParticleSystem.h"
#include "engine/graphics/SpriteRenderer.h"
#include "engine/ui/UiComponents.h"

namespace shrine::test {
using namespace engine;
namespace {

// The camera's blue of 0.25 becomes 0.25 * 255 = 63.75, which rounds to 64.
constexpr Rgb kBackground{0, 0, 64};

class WorldTest : public GraphicsFixture {
  protected:
    WorldTest() {
        // 960 pixels over 9.6 units: 100 pixels per unit, the sprites' own density.
        GameObject& object = CreateObject("Main Camera");
        object.SetTag("MainCamera");
        object.SetPosition({0, 0, -10});
        // The pointer borrows the component from its object. Tests also use it to reach that
        // object, to move or retag it.
        camera_ = &object.AddComponent<Camera>();
        // This is half the visible height, so the view spans 9.6 units by 5.4 and reaches 2.7
        // units to each side of the camera. The off-screen positions below depend on that.
        camera_->orthographicSize = 4.8f;
        camera_->backgroundColor = {0, 0, 0.25f, 1};
    }

    // Makes a sprite one unit square, which is 100 by 100 pixels on screen. The colour multiplies
    // the picture, so a test that wants a plain colour passes the white picture.
    SpriteRenderer& MakeSprite(const std::string& name, Vector3 position, Color color,
                               int sortingOrder = 0, const std::string& picture = "Test/red") {
        GameObject& object = CreateObject(name);
        object.SetPosition(position);
        SpriteRenderer& sprite = object.AddComponent<SpriteRenderer>();
        sprite.sprite = {picture};
        sprite.size = {1, 1};
        sprite.color = color;
        sprite.sortingOrder = sortingOrder;
        return sprite;
    }

    Camera* camera_;
};

TEST_F(WorldTest, SpritesAreDrawnThroughTheMainCameraAtTheirNaturalSize) {
    SpriteRenderer& sprite = MakeSprite("Box", {1, 2, 0}, {1, 1, 1, 1});
    // An empty size makes Size() fall back to the picture's own size, undoing the one MakeSprite
    // set.
    sprite.size = {};
    EXPECT_EQ(sprite.Size(), (Vector2{1, 1}));  // 100x100 pixels at 100 per unit
    Frame();
    // World (1, 2) is 100 right and 200 up of the centre (270, 480); the square spans 100.
    EXPECT_TRUE(Near(Pixel(370, 680), {255, 0, 0}));
    // The square covers x 320 to 420 and y 630 to 730. This sample is two pixels inside its lower
    // left corner, while the next two lie three pixels beyond the left and top edges.
    EXPECT_TRUE(Near(Pixel(322, 632), {255, 0, 0}));
    EXPECT_TRUE(Near(Pixel(317, 680), kBackground));
    EXPECT_TRUE(Near(Pixel(370, 733), kBackground));

    // A set drawing size and the object's scale both count; the camera's move shifts it all.
    sprite.SetSize({2, 0.5f});
    sprite.gameObject().SetLocalScale({1, 2, 1});
    // With the camera at x 1 the sprite is centred on column 270. Its 2 by 0.5 units, doubled in
    // height by the scale, cover x 170 to 370 and y 630 to 730, and the samples test opposite
    // corners and just past two edges.
    camera_->gameObject().SetPosition({1, 0, -10});
    Frame();
    // Size() reports the drawing size alone, without the object's scale, although the pixels below
    // show both.
    EXPECT_EQ(sprite.Size(), (Vector2{2, 0.5f}));
    EXPECT_TRUE(Near(Pixel(175, 635), {255, 0, 0}));
    EXPECT_TRUE(Near(Pixel(365, 725), {255, 0, 0}));
    EXPECT_TRUE(Near(Pixel(165, 680), kBackground));
    EXPECT_TRUE(Near(Pixel(270, 737), kBackground));
}

TEST_F(WorldTest, SortingOrderThenSceneOrderDecidesWhichSpriteIsOnTop) {
    // Made first and still drawn last, because its order 2 beats the order 1 of the others. It
    // covers x 220 to 320, Bottom 270 to 370 and Later 170 to 270.
    MakeSprite("Top", {0, 0, 0}, {0, 1, 0, 1}, 2, "Test/white");
    MakeSprite("Bottom", {0.5f, 0, 0}, {0, 0, 1, 1}, 1, "Test/white");
    MakeSprite("Later", {-0.5f, 0, 0}, {1, 1, 1, 1}, 1);  // same order: over Bottom
    Frame();
    EXPECT_TRUE(Near(Pixel(270, 480), {0, 255, 0}));
    EXPECT_TRUE(Near(Pixel(340, 480), {0, 0, 255}));
    EXPECT_TRUE(Near(Pixel(200, 480), {255, 0, 0}));  // white tint shows the red picture
    // Both Top and Bottom cover this column, so green shows that the higher order wins the
    // overlap.
    EXPECT_TRUE(Near(Pixel(300, 480), {0, 255, 0}));
}

TEST_F(WorldTest, NoMainCameraMeansNoWorld) {
    MakeSprite("Box", {0, 0, 0}, {1, 1, 1, 1});
    // The camera component stays enabled; losing its tag is enough for Main() to find nothing.
    camera_->gameObject().SetTag("Untagged");
    Frame();
    EXPECT_EQ(Camera::Main(), nullptr);
    // Black rather than kBackground: without a main camera even its background colour is not
    // painted.
    EXPECT_TRUE(Near(Pixel(270, 480), {0, 0, 0}));
}

// Counts the calls on one component. Two of them on one object show that the message reaches more
// than the first.
class InvisibilityCounter : public Component {
  public:
    int calls = 0;
    void OnBecameInvisible() override { ++calls; }
};

TEST_F(WorldTest, LeavingTheViewCallsEveryComponentOncePerExit) {
    SpriteRenderer& coin = MakeSprite("Coin", {0, 0, 0}, {1, 1, 1, 1});
    auto& first = coin.gameObject().AddComponent<InvisibilityCounter>();
    auto& second = coin.gameObject().AddComponent<InvisibilityCounter>();
    // At x 20 this sprite is outside the view from the start. It never entered, so it must never
    // be told that it left.
    SpriteRenderer& neverSeen = MakeSprite("Far", {20, 0, 0}, {1, 1, 1, 1});
    auto& far = neverSeen.gameObject().AddComponent<InvisibilityCounter>();

    Frame();
    coin.gameObject().SetPosition({2.6f, 0, 0});  // still overlaps the right edge (2.7)
    Frame();
    EXPECT_EQ(first.calls, 0);
    // The left edge is now at 3.3 - 0.5 = 2.8, just past the view's edge at 2.7. Three frames
    // follow so that a call repeated while outside would show in the count.
    coin.gameObject().SetPosition({3.3f, 0, 0});
    Frame();
    Frame();
    Frame();
    EXPECT_EQ(first.calls, 1);
    EXPECT_EQ(second.calls, 1);

    // A frame back in view is needed before a second exit can count.
    coin.gameObject().SetPosition({0, 0, 0});
    Frame();
    // This time it leaves through the bottom: the top edge at -5.5 is below the view's -4.8.
    coin.gameObject().SetPosition({0, -6, 0});
    Frame();
    EXPECT_EQ(first.calls, 2);
    EXPECT_EQ(far.calls, 0);
}

TEST_F(WorldTest, CameraConvertsBetweenScreenWorldAndViewport) {
    // Moving the camera off the origin makes a conversion that ignores its position fail.
    camera_->gameObject().SetPosition({1, 2, -10});
    struct Case {
        Vector3 screen, world, viewport;
    };
    // Screen z is the distance in front of the camera, so 10 from a camera at z -10 gives world z
    // 0. The lower left corner is (1 - 2.7, 2 - 4.8) = (-1.7, -2.8). Viewport x and y are the
    // pixels divided by 540 and 960, and z passes through unchanged.
    for (const Case c : {Case{{270, 480, 10}, {1, 2, 0}, {0.5f, 0.5f, 10}},
                         {{0, 0, 0}, {-1.7f, -2.8f, -10}, {0, 0, 0}},
                         {{540, 960, 5}, {3.7f, 6.8f, -5}, {1, 1, 5}}}) {
        const Vector3 world = camera_->ScreenToWorldPoint(c.screen);
        EXPECT_NEAR(world.x, c.world.x, 1e-4);
        EXPECT_NEAR(world.y, c.world.y, 1e-4);
        EXPECT_NEAR(world.z, c.world.z, 1e-4);
        const Vector3 back = camera_->WorldToScreenPoint(world);
        EXPECT_NEAR(back.x, c.screen.x, 1e-3);
        EXPECT_NEAR(back.y, c.screen.y, 1e-3);
        const Vector3 viewport = camera_->ScreenToViewportPoint(c.screen);
        EXPECT_NEAR(viewport.x, c.viewport.x, 1e-6);
        EXPECT_NEAR(viewport.y, c.viewport.y, 1e-6);
        EXPECT_NEAR(viewport.z, c.viewport.z, 1e-6);
    }
    // The centre pixel's ray starts at the camera itself and runs straight along +z, as expected
    // of an orthographic view.
    const Ray ray = camera_->ScreenPointToRay({270, 480, 0});
    EXPECT_EQ(ray.origin, (Vector3{1, 2, -10}));
    EXPECT_EQ(ray.direction, (Vector3{0, 0, 1}));
}

TEST_F(WorldTest, MainCameraIsTheTaggedOne) {
    CreateObject("Other").AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(), camera_);
    // The untagged camera is still enabled, so null shows that Main() does not fall back to it.
    camera_->SetEnabled(false);
    EXPECT_EQ(Camera::Main(), nullptr);
}

TEST_F(WorldTest, ParticleBurstPlaysAtTheObjectAndDiesAfterItsRun) {
    // A fixed seed keeps the random part of the emission the same from run to run.
    Random::Seed(7);
    GameObject& object = CreateObject("Sparks");
    object.SetPosition({-1, 1, 0});
    ParticleSystem& particles = object.AddComponent<ParticleSystem>();
    particles.burstCount = 12;
    particles.startSpeed = 0;  // they stay where they were born
    particles.startSize = 0.3f;
    particles.lifetime = 0.5f;
    particles.duration = 1;
    particles.colorOverLifetime = {{1, 1, 0, 1}};
    // Adding the component starts nothing by itself; the burst appears with the first frame.
    EXPECT_FALSE(particles.IsAlive());
    EXPECT_EQ(particles.Duration(), 1);

    Frame();
    ASSERT_TRUE(particles.IsAlive());
    EXPECT_EQ(particles.Emitter()->Particles().size(), 12u);
    // World (-1, 1) is 100 pixels left of and above the centre: (270 - 100, 480 + 100).
    EXPECT_TRUE(Near(Pixel(170, 580), {255, 255, 0}));

    for (int i = 0; i < 31; ++i)
        Frame();  // past the lifetime, inside the duration
    // IsAlive follows the run of 1 second and not the particles, which are already gone from the
    // screen after their 0.5 seconds.
    EXPECT_TRUE(particles.IsAlive());
    EXPECT_TRUE(Near(Pixel(170, 580), kBackground));
    for (int i = 0; i < 31; ++i)
        Frame();
    EXPECT_FALSE(particles.IsAlive());

    // Play revives a finished system at once and Stop ends it at once; neither waits for a frame.
    particles.Play();
    EXPECT_TRUE(particles.IsAlive());
    particles.Stop();
    EXPECT_FALSE(particles.IsAlive());
}

TEST_F(WorldTest, LayoutsSetTheComponentsFields) {
    // The type names in the layout text are resolved through these registrations, so both must
    // come before the load.
    RegisterUiComponents();
    RegisterGraphicsComponents();
    Scene& scene = engine_.ActiveScene();
    LayoutLoader::LoadSceneText(R"(
objects:
  - name: PostProcess
    components:
      - type: Graphics.BloomVolume
        intensity: 1.5
  - name: Cat
    components:
      - type: Graphics.SpriteRenderer
        sprite: Test/red
        color: [1, 0, 0, 1]
        size: [2, 3]
        sortingOrder: 4
        flipX: true
      - type: Graphics.ParticleSystem
        burstCount: 5
        duration: 2.5
        playOnAwake: false
        colorOverLifetime: [[1, 1, 1, 1], [1, 0, 0, 0]]
  - name: Cam
    components:
      - type: Graphics.Camera
        orthographicSize: 3
        backgroundColor: [0.5, 0.5, 0.5, 1]
)",
                                "layout.yaml", scene);
    EXPECT_EQ(scene.Find("PostProcess")->GetComponent<BloomVolume>()->intensity, 1.5f);
    const auto* sprite = scene.Find("Cat")->GetComponent<SpriteRenderer>();
    EXPECT_EQ(sprite->sprite.path, "Test/red");
    // A size given in the layout wins over the picture's natural size.
    EXPECT_EQ(sprite->Size(), (Vector2{2, 3}));
    EXPECT_EQ(sprite->sortingOrder, 4);
    EXPECT_TRUE(sprite->flipX);
    const auto* particles = scene.Find("Cat")->GetComponent<ParticleSystem>();
    EXPECT_EQ(particles->burstCount, 5);
    EXPECT_EQ(particles->Duration(), 2.5f);
    EXPECT_FALSE(particles->playOnAwake);
    EXPECT_EQ(particles->colorOverLifetime.size(), 2u);
    EXPECT_EQ(scene.Find("Cam")->GetComponent<Camera>()->orthographicSize, 3);

    // A picture that cannot be found fails the load itself with a LayoutError, so the mistake
    // shows before anything is drawn.
    EXPECT_THROW(LayoutLoader::LoadSceneText(R"(
objects:
  - name: Cat
    components:
      - type: Graphics.SpriteRenderer
        sprite: Test/no-such-picture
)",
                                             "bad.yaml", scene),
                 LayoutError);
}

}  // namespace
}  // namespace shrine::test
