#include "engine/character/CharacterModel.h"

#include <gtest/gtest.h>

#include "CharacterFixture.h"
#include "engine/character/ModelData.h"
#include "engine/core/LayoutNode.h"

namespace shrine::test {
using namespace engine;
namespace {

using CharacterModelTest = CharacterFixture;

// Canvas pixel of an art point of a model at the world origin: the canvas centre plus
// 0.96 canvas pixels per art pixel.
std::pair<int, int> CanvasOf(float artX, float artY) {
    return {static_cast<int>(270 + artX * 0.96f), static_cast<int>(480 + artY * 0.96f)};
}

std::vector<std::string> Names(const std::vector<ModelHit>& hits) {
    std::vector<std::string> names;
    for (const ModelHit& hit : hits)
        names.push_back(hit.drawable);
    return names;
}

TEST_F(CharacterModelTest, HitsComeFrontToBackAndStopAtTheLimit) {
    CharacterModel& model = MakeModel();
    Frame();
    auto [x, y] = CanvasOf(20, 0);  // inside both
    EXPECT_EQ(Names(model.Raycast(RayAt(x, y), 4)),
              (std::vector<std::string>{"Square", "ArtMesh720"}));
    EXPECT_EQ(Names(model.Raycast(RayAt(x, y), 1)), (std::vector<std::string>{"Square"}));
    auto [bx, by] = CanvasOf(150, 0);  // the bar only
    EXPECT_EQ(Names(model.Raycast(RayAt(bx, by), 4)), (std::vector<std::string>{"ArtMesh720"}));
    auto [nx, ny] = CanvasOf(150, 80);  // nothing
    EXPECT_TRUE(model.Raycast(RayAt(nx, ny), 4).empty());
}

TEST_F(CharacterModelTest, ARayHitsWhatIsDrawnThereAfterTheDeformers) {
    CharacterModel& model = MakeModel();
    model.Pose().Set("Turn", 90);  // the bar now points up
    model.Pose().Set("Lift", 60);  // and its far end bends left
    model.Pose().Set("Show", 0);   // the square is hidden: no hits, nothing drawn
    Frame();
    renderer_->Draw();
    // Along the bar's path, every pixel the hit test names is red on screen and the other
    // way round; the bar's old place is clear.
    int agreed = 0;
    for (int y = 470; y < 700; y += 6) {
        for (int x = 180; x < 300; x += 6) {
            const bool red = Pixel(x, y).r > 200 && Pixel(x, y).b < 50;
            const bool hit = !model.Raycast(RayAt(x, y), 4).empty();
            EXPECT_EQ(red, hit) << "at " << x << "," << y;
            agreed += hit ? 1 : 0;
        }
    }
    EXPECT_GT(agreed, 20);
    auto [ox, oy] = CanvasOf(150, 0);
    EXPECT_TRUE(model.Raycast(RayAt(ox, oy), 4).empty());
    EXPECT_LT(Pixel(ox, oy).r, 50);
}

// Her picture is rendered again when a point moves a pixel or more, an opacity changes or
// a render reset took it; a sub-pixel move or a still pose only copies it.
TEST_F(CharacterModelTest, ThePictureIsRenderedAgainOnlyWhenThePoseChangesVisibly) {
    CharacterModel& model = MakeModel();
    Frame();
    int renders = model.PictureRenders();
    EXPECT_EQ(renders, 1);
    Frame();
    model.Pose().Set("Turn", 0.1f);  // the bar's tip moves a third of a pixel
    Frame();
    EXPECT_EQ(model.PictureRenders(), renders) << "still, or not visibly moved";

    model.Pose().Set("Turn", 90);  // the bar now points up
    Frame();
    EXPECT_EQ(model.PictureRenders(), ++renders);
    auto [ux, uy] = CanvasOf(0, 150);
    EXPECT_GT(Pixel(ux, uy).r, 200);
    auto [ox, oy] = CanvasOf(150, 0);
    EXPECT_EQ(Pixel(ox, oy).r, 0) << "the old place is clear";

    model.Pose().Set("Show", 0.5f);
    Frame();
    EXPECT_EQ(model.PictureRenders(), ++renders) << "another opacity";

    SDL_Event reset{};
    reset.type = SDL_RENDER_DEVICE_RESET;
    display_->HandleEvent(reset);
    Frame();
    EXPECT_EQ(model.PictureRenders(), ++renders) << "lost with the render device";
    EXPECT_GT(Pixel(ux, uy).r, 200);
}

// The picture keeps premultiplied colour: a half-shown part over the background blends as
// drawn straight would, its edge not darkened.
TEST_F(CharacterModelTest, AHalfShownPartBlendsAsIfDrawnDirectly) {
    CharacterModel& model = MakeModel();
    model.Pose().Set("Show", 0.5f);
    Frame();
    auto [x, y] = CanvasOf(-30, 30);  // the square only, over the black background
    const Rgba half = Pixel(x, y);
    EXPECT_NEAR(half.b, 128, 3);
    EXPECT_EQ(half.r, 0);
    auto [bx, by] = CanvasOf(20, 0);  // over the red bar
    const Rgba mixed = Pixel(bx, by);
    EXPECT_NEAR(mixed.r, 128, 3);
    EXPECT_NEAR(mixed.b, 128, 3);
}

TEST_F(CharacterModelTest, ABadModelFileNamesTheFileAndTheLine) {
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {"parameters: [{id: A, min: 0, max: 1}]\n"
         "deformers: [{name: D, type: rotation, origin: [0, 0], angle: {B: 1}}]\n",
         "m.yaml:2: no parameter 'B'"},
        {"drawables:\n  - {name: X, image: I, rect: [0, 0, 1, 1], parent: Nope}\n",
         "m.yaml:2: no deformer 'Nope' above this line"},
        {"deformers: [{name: D, type: bend, origin: [0, 0]}]\n", "m.yaml:1: unknown deformer type"},
    };
    for (const auto& c : cases) {
        try {
            ModelData::Parse(LayoutNode::Parse(c.text, "m.yaml"), "m.yaml");
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const LayoutError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

}  // namespace
}  // namespace shrine::test
