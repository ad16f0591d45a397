// Per-frame cost of drawing a typical 540x960 home-like screen headless: a world with a
// camera and a dozen sprites, a canvas with a background, a panel, two dozen images,
// fifteen labels and buttons. Textures are warm after the first frame, as in play.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/graphics/BloomVolume.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/SceneRenderer.h"
#include "engine/graphics/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace {

using namespace engine;

// Puts both anchors and the pivot on one point, so the rectangle's x and y are stored directly as
// the position and its width and height directly as the size. Every picture and label on the
// canvas is placed through here, relative to its parent.
GameObject& Box(GameObject& parent, const std::string& name, Rect r) {
    GameObject& object = CreateObject(name, &parent);
    RectLayout& layout = object.EditLayout();
    layout.anchorMin = layout.anchorMax = layout.pivot = {0, 0};
    layout.anchoredPosition = {r.x, r.y};
    layout.sizeDelta = {r.width, r.height};
    return object;
}

// Returns the component rather than the object, so callers that nest something inside the picture
// go back through gameObject().
Image& Picture(GameObject& parent, const std::string& name, Rect r, const char* sprite) {
    Image& image = Box(parent, name, r).AddComponent<Image>();
    image.sprite = {sprite};
    return image;
}

// Member order matters: the renderer is built from the engine and the display, so both are
// declared before it, and it is destroyed before them. The constructor body runs once all three
// exist. The labels and bloom pointers own nothing; they let a benchmark alter the finished
// screen.
struct Screen {
    Engine engine;
    std::unique_ptr<render::Display> display = render::Display::CreateHeadless({540, 960});
    std::unique_ptr<SceneRenderer> renderer = std::make_unique<SceneRenderer>(engine, *display);
    std::vector<Text*> labels;
    BloomVolume* bloom = nullptr;

    Screen() {
        GameObject& camera = CreateObject("Main Camera");
        camera.SetTag("MainCamera");
        camera.SetPosition({0, 0, -10});
        camera.AddComponent<Camera>();
        const char* worldSprites[] = {"Image/coin",     "Image/okane_1", "Image/okane_2",
                                      "Image/obstacle", "Image/cat",     "Image/ground"};
        // Twelve sprites share six pictures, so each picture is drawn twice: sprites 1 and 7 both
        // take worldSprites[1]. Positions climb diagonally from (-2, -3) to (2.4, 2.5), all at z
        // 0, while the camera sits at z -10.
        for (int i = 0; i < 12; ++i) {
            GameObject& object = CreateObject("Sprite" + std::to_string(i));
            object.SetPosition({-2.0f + 0.4f * i, -3.0f + 0.5f * i, 0});
            object.AddComponent<SpriteRenderer>().sprite = {worldSprites[i % 6]};
        }
        bloom = &CreateObject("PostProcess").AddComponent<BloomVolume>();

        GameObject& canvas = CreateObject("Canvas");
        canvas.AddComponent<Canvas>();
        Picture(canvas, "Background", {0, 0, 540, 960}, "Image/bg_home");
        const char* icons[] = {"Image/icon_news",     "Image/icon_prize", "Image/icon_ranking",
                               "Image/icon_settings", "Image/icon_menu",  "Image/icon_info"};
        // The step of 85 leaves 13 units between icons 72 wide; the last starts at 445 and ends at
        // 517, inside the 540 width.
        for (int i = 0; i < 6; ++i) {
            Picture(canvas, "Icon" + std::to_string(i), {20.0f + 85 * i, 860, 72, 72}, icons[i]);
        }
        GameObject& panel =
            Picture(canvas, "Panel", {40, 300, 460, 480}, "Image/panel_frame").gameObject();
        panel.AddComponent<CanvasGroup>().alpha = 0.9f;
        // Rows are 32 high at a step of 36. The last starts at 416 and ends at 448, within the
        // panel's 480.
        for (int i = 0; i < 12; ++i) {
            Image& row = Picture(panel, "Row" + std::to_string(i), {20, 20.0f + 36 * i, 420, 32},
                                 "Image/tab_inactive");
            Text& text = Box(row.gameObject(), "Text", {0, 0, 420, 32}).AddComponent<Text>();
            // The index makes all twelve strings different, so no two rows ask for the same text.
            text.text =
                "お知らせ " + std::to_string(i) + "：今週の賞品が<color=red>更新</color>されました";
            text.fontSize = 20;
            text.color = {0.2f, 0.1f, 0.1f, 1};
            // Rows fill labels[0] to labels[11] and the button captions follow.
            // BM_OneLabelChangingPerFrame relies on index 0 being present.
            labels.push_back(&text);
        }
        for (int i = 0; i < 3; ++i) {
            Image& button = Picture(canvas, "Button" + std::to_string(i),
                                    {70.0f + 140 * i, 120, 120, 60}, "Image/button_red");
            button.gameObject().AddComponent<Button>();
            Text& text = Box(button.gameObject(), "Text", {0, 0, 120, 60}).AddComponent<Text>();
            text.text = i == 0 ? "おみくじ" : i == 1 ? "ゲーム" : "景品";
            labels.push_back(&text);
        }
        engine.Frame(1.0f / 60);  // warms the picture and text caches
    }
};

void BM_TypicalScreenFrame(benchmark::State& state) {
    Log::SetEcho(LogEcho::Nothing);
    Screen screen;
    // Set after the constructor's warm-up frame, so that frame ran with the volume's default
    // intensity. The value is the Arg of the registration, 0 or 3.
    screen.bloom->intensity = static_cast<float>(state.range(0));
    for (auto _ : state)
        screen.engine.Frame(1.0f / 60);
    // Read once after the loop as a plain counter, which the library does not divide by the number
    // of iterations.
    state.counters["text_renders"] = screen.renderer->TextTextures().RenderCount();
}
BENCHMARK(BM_TypicalScreenFrame)->Arg(0)->Arg(3)->Unit(benchmark::kMillisecond);

// One label changes every frame (a countdown), the rest stay.
void BM_OneLabelChangingPerFrame(benchmark::State& state) {
    Log::SetEcho(LogEcho::Nothing);
    Screen screen;
    int tick = 0;
    for (auto _ : state) {
        // The number runs from 0 to 99 and starts again, so the text differs from the previous
        // frame's every time, but the same strings come back after 100 frames. The assignment is
        // inside the timed loop.
        screen.labels[0]->text = "残り " + std::to_string(tick++ % 100) + " 秒";
        screen.engine.Frame(1.0f / 60);
    }
}
BENCHMARK(BM_OneLabelChangingPerFrame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
