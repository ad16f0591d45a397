// A small composed scene drawn headless into a PNG, to be looked at after changes to the
// renderer: world sprite behind, a canvas with background, panel, texts and a button.

#include <gtest/gtest.h>

#include <filesystem>

#include "GraphicsFixture.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"

namespace shrine::test {
using namespace engine;
namespace {

using ScreenshotTest = GraphicsFixture;

// Places a text in a rectangle relative to its parent, so the labels below move with their panel
// or button.
Text& Label(GameObject& parent, const std::string& name, Rect r, const std::string& words, int size,
            Color color) {
    Text& text = Box(parent, name, r).AddComponent<Text>();
    text.text = words;
    text.fontSize = size;
    text.color = color;
    return text;
}

TEST_F(ScreenshotTest, ComposedSceneIsSavedAsPicture) {
    GameObject& cameraObject = CreateObject("Main Camera");
    cameraObject.SetTag("MainCamera");
    cameraObject.SetPosition({0, 0, -10});
    cameraObject.AddComponent<Camera>().backgroundColor = {0.9f, 0.85f, 0.75f, 1};

    GameObject& canvas = MakeCanvas();
    Image& background = SolidImage(canvas, "Background", {0, 0, 540, 960}, {1, 1, 1, 1});
    background.sprite = {"Image/bg_home"};
    // The background fills the canvas and is drawn over the world. At 0.6 it lets the cat and the
    // camera's colour show through.
    background.gameObject().AddComponent<CanvasGroup>().alpha = 0.6f;

    GameObject& cat = CreateObject("Cat");
    cat.SetPosition({-1.2f, -2.6f, 0});
    cat.AddComponent<SpriteRenderer>().sprite = {"Image/cat"};

    Image& panel = SolidImage(canvas, "Panel", {70, 420, 400, 320}, {1, 1, 1, 1});
    panel.sprite = {"Image/panel_frame"};
    Label(panel.gameObject(), "Title", {20, 200, 360, 100}, "今日の運勢", 44,
          {0.2f, 0.1f, 0.1f, 1});
    // The markup colours the first line alone; the second takes the label's own dark colour.
    Label(panel.gameObject(), "Grade", {20, 40, 360, 160},
          "<color=#d02020>大吉</color>\n願い事は叶うでしょう", 36, {0.1f, 0.1f, 0.1f, 1});

    Image& button = SolidImage(canvas, "DrawButton", {120, 200, 300, 100}, {1, 1, 1, 1});
    button.sprite = {"Image/button_red"};
    // Fits the picture into the 300x100 box without stretching it.
    button.preserveAspect = true;
    button.gameObject().AddComponent<Button>();
    Label(button.gameObject(), "Text", {0, 0, 300, 100}, "おみくじを引く", 32, {1, 1, 1, 1});

    Frame();
    // The macro must expand to a string naming a directory. It is not the fixture's temporary one,
    // so the picture stays after the test.
    const std::string path = std::string(SHRINE_GRAPHICS_SHOT_DIR) + "/composed_scene.png";
    display_->SaveScreenshot(path);
    // Checks merely that a file of plausible size was written. Whether the scene looks right is
    // left to the person viewing it.
    EXPECT_GT(std::filesystem::file_size(path), 1000u);
}

}  // namespace
}  // namespace shrine::test
