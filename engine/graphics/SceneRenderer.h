#pragma once
// Draws a frame of the loaded scenes into a display, in the engine's render phase:
//   1. clear with the main camera's background;
//   2. world sprites and particles through the main camera, by sortingOrder, then scene order;
//   3. every active canvas (see CanvasTraversal): images and texts;
//   4. the glow of the strongest active BloomVolume;
//   5. every visible ScreenOverlay by sortingOrder;
//   6. the busy spinner while the device shows it (Device::BusySpinnerShown).
// A draw that lies wholly under the opaque part of a later one is skipped (Occlusion.h),
// the clear too when an opaque picture covers the canvas; every frame works this out anew,
// so whatever moves or changes shows at once. A frame that would draw what the screen shows
// already, from the same pictures, draws and presents nothing (Draw always draws).
// The caller presents the display after the frame (and may take a screenshot first).
// A world object whose sprite leaves the main camera's view gets OnBecameInvisible on all
// its components, once per exit, after the frame is drawn.
// While an opaque overlay hides the screen (a scene fade at black), the frame draws the new
// textures it needs only within a fill budget; the rest wait for the next frames, and
// TexturesReady tells the fade when nothing is left to fill.
//
// Holds textures of the display's renderer: destroy it before the display.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/graphics/CanvasTraversal.h"
#include "engine/graphics/Occlusion.h"
#include "engine/graphics/TextTextureCache.h"
#include "engine/render/Bloom.h"
#include "engine/render/BusySpinner.h"
#include "engine/render/Display.h"
#include "engine/render/OrthoCamera.h"
#include "engine/render/TextureCache.h"
#include "engine/ui/Sprite.h"

namespace engine {

class Graphic;
class Image;
class ScreenOverlay;
class SpriteRenderer;
class ParticleSystem;
class Text;
class WorldDrawable;

class SceneRenderer {
  public:
    // Draws in `engine`'s render phase from now on, and becomes the current renderer.
    SceneRenderer(Engine& engine, render::Display& display);
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // The newest live renderer, or none.
    static SceneRenderer* Current();

    // Draws the frame even when it shows nothing new (a screenshot reads it).
    void Draw();
    // Headless runs draw only for screenshots; between them the render phase still tracks
    // which sprites leave the camera's view.
    void SetDrawEveryFrame(bool draw) { drawEveryFrame_ = draw; }

    // Canvas pixels per canvas unit.
    float CanvasScale() const;
    // Screen pixels (origin bottom-left) to canvas units, for the input's event system.
    Vector2 ScreenToCanvas(Vector2 screen) const;
    // A picture's own size in pixels; zero when it cannot be read (logged once).
    Vector2 NaturalSize(const SpriteRef& sprite);

    // The texture to draw a picture at `pixels`, or none (reported once with `where`).
    SDL_Texture* TextureOf(const SpriteRef& sprite, const GameObject& where, Size pixels);

    // Whether the last drawn frame showed the loaded scene with every texture it wanted;
    // always so for a renderer that draws only when asked (headless runs), which has nothing
    // to fill ahead.
    bool TexturesReady() const;
    render::FillBudget& Fill() { return fill_; }

    // The glow applied in the last frame.
    float BloomIntensity() const { return bloom_.intensity; }
    // Frames the glow has read back from the renderer so far.
    int BloomReadBacks() const { return bloom_.ReadBacks(); }
    // Frames drawn so far; the others showed nothing new.
    int PaintedFrames() const { return paintedFrames_; }
    // The renderer pictures of their own (render targets) are drawn with.
    SDL_Renderer* Device() const { return display_.Renderer(); }
    // Render resets answered so far: a picture kept in a render target draws it again
    // after one.
    int Resets() const { return resetsSeen_; }
    render::TextureCache& Textures() { return textures_; }
    const TextTextureCache& TextTextures() const { return texts_; }

  private:
    class UiPlanner;
    bool drawEveryFrame_ = true;
    bool painting_ = true;
    // A picture placed on the canvas; no texture: the rectangle filled with the tint.
    struct Picture {
        SDL_Texture* texture = nullptr;
        Rect rect;
        render::DrawParams params;
    };
    struct WorldItem {
        int sortingOrder;
        uint32_t order;
        SpriteRenderer* sprite;  // one of these three
        ParticleSystem* particles;
        WorldDrawable* drawable;
        std::optional<Picture> picture;  // a sprite's, when it is drawn
        std::optional<Rect> bounds;      // what it may touch; none: anything
    };
    // A canvas graphic as the frame draws it.
    struct UiItem {
        const Text* text = nullptr;      // none: an image
        std::optional<Picture> picture;  // none: nothing to draw; a text's texture comes
                                         // from the text cache only when it is drawn
        Size textPixels;                 // the text's layout box
        std::optional<Rect> clip;
        Rect bounds;
    };

    // Draw order for occlusion: the clear, the world, the canvases.
    static constexpr size_t kClearOrder = 0;
    size_t WorldOrder(size_t index) const { return 1 + index; }
    size_t UiOrder(size_t index) const { return 1 + world_.size() + index; }

    void Gather(GameObject& object);
    void PlaceWorld(const render::OrthoCamera& camera);
    void DrawWorld(render::Painter& painter, const render::OrthoCamera& camera);
    // `always`: even when the frame shows nothing new.
    void Render(bool paint, bool always);
    void Paint(render::Painter& painter, const std::optional<render::OrthoCamera>& view,
               bool covered, Color background);
    void FollowBusySpinner();
    bool ScreenCovered() const;
    std::optional<Picture> PlaceSprite(const render::OrthoCamera& camera, SpriteRenderer& sprite);
    std::optional<Picture> PlaceImage(const Image& image, const UiPlacement& placement);
    void PlaceText(UiItem& item, const Text& text, const UiPlacement& placement);
    // Notes the picture's opaque part, if it has one, as the `order`-th draw.
    void NoteOpaque(size_t order, const Picture& picture, const std::optional<Rect>& clip);
    void DrawPicture(render::Painter& painter, const Picture& picture);
    void DrawUi(render::Painter& painter);
    void DrawOverlays(render::Painter& painter);
    void NotifyInvisible();
    // The file behind a sprite path, or none (reported once with where it was wanted).
    const std::string* FileOf(const SpriteRef& sprite, const GameObject* where);

    Engine& engine_;
    render::Display& display_;
    render::TextureCache textures_;
    TextTextureCache texts_;
    render::FillBudget fill_;
    // The scene of the last drawn frame: compared with the loaded one, never used.
    const Scene* drawnScene_ = nullptr;
    render::Bloom bloom_;
    render::BusySpinner spinner_;
    CanvasTraversal canvases_;
    // Per-frame lists, kept to reuse their memory.
    std::vector<WorldItem> world_;
    std::vector<UiItem> ui_;
    std::vector<ScreenOverlay*> overlays_;
    Occlusion occlusion_;
    std::vector<Ref<GameObject>> leftView_;
    float strongestBloom_ = 0;
    std::unordered_map<std::string, std::optional<std::string>> files_;
    uint64_t frame_ = 0;
    uint64_t shown_ = 0;  // the signature of the frame on screen
    int paintedFrames_ = 0;
    int resetsSeen_ = 0;  // the display's render resets already answered
    Subscription renderHook_;
    SceneRenderer* previous_ = nullptr;
};

}  // namespace engine
