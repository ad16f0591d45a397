/*
 * Turns the active and persistent scenes into one frame on the display. Each render gathers the
 * enabled drawables from the object trees, places them in canvas pixels and notes their opaque
 * parts, so that later draws can rule out earlier ones. The frame is then painted twice through
 * the same code: first into a recorder that yields a signature, then onto the display if that
 * signature is new or a redraw is demanded. Placing must be complete before painting, because
 * whether a draw is hidden depends on those after it. Objects whose sprites left the view are told
 * last.
 */
#include "engine/graphics/SceneRenderer.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "engine/core/Device.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Screen.h"
#include "engine/graphics/BloomVolume.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/ParticleSystem.h"
#include "engine/graphics/SortingOrder.h"
#include "engine/graphics/SpriteRenderer.h"
#include "engine/graphics/WorldDrawable.h"
#include "engine/render/FadeOverlay.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScreenOverlay.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {

// The constructor puts each new renderer here and remembers the one before it, so a short-lived
// renderer can give the place back when it goes.
SceneRenderer* current = nullptr;

Rect Scaled(const Rect& r, float k) {
    return {r.x * k, r.y * k, r.width * k, r.height * k};
}

// Rounds to the nearest pixel instead of cutting off: 99.6 becomes 100, so a float error just
// below a whole size does not cost a pixel.
Size Pixels(float w, float h) {
    return {static_cast<int>(std::lround(w)), static_cast<int>(std::lround(h))};
}

}  // namespace

// Receives graphics in draw order and appends one item for each text or image. An item's index in
// ui_ is therefore its place in the draw order, which both the occlusion test and DrawUi rely on.
class SceneRenderer::UiPlanner final : public UiVisitor {
  public:
    explicit UiPlanner(SceneRenderer& renderer) : renderer_(renderer) {}
    void Visit(Graphic& graphic, const UiPlacement& placement) override {
        auto* text = dynamic_cast<Text*>(&graphic);
        auto* image = text ? nullptr : dynamic_cast<Image*>(&graphic);
        if (!text && !image)
            return;
        const float k = renderer_.CanvasScale();
        UiItem item;
        item.text = text;
        if (placement.clip)
            item.clip = Scaled(*placement.clip, k);
        // Scrolled out of its list, not gone: a text keeps its texture for scrolling back.
        if (placement.Visible()) {
            if (image) {
                item.picture = renderer_.PlaceImage(*image, placement);
            } else {
                renderer_.PlaceText(item, *text, placement);
            }
        }
        // The clip is applied after the bounds have grown by the margin, since the painter cuts at
        // the clip whatever the margin says.
        item.bounds =
            Occlusion::Bounds(Scaled(placement.rect, k), placement.rotation, placement.pivot);
        if (item.clip)
            item.bounds = item.bounds.Intersection(*item.clip);
        // Pushed before its opaque part is noted, because the order passed below is the index of
        // the last item. Texts note nothing: they have no texture yet, and a picture without one
        // would count as a solid rectangle.
        renderer_.ui_.push_back(item);
        if (image && item.picture)
            renderer_.NoteOpaque(renderer_.UiOrder(renderer_.ui_.size() - 1), *item.picture,
                                 item.clip);
    }

  private:
    SceneRenderer& renderer_;
};

// previous_ reads the global while members are initialised, before the body replaces it with this
// renderer.
SceneRenderer::SceneRenderer(Engine& engine, render::Display& display)
    : engine_(engine),
      display_(display),
      textures_(display.Renderer()),
      texts_(display.Renderer()),
      bloom_(display.Renderer()),
      previous_(current) {
    current = this;
    const Size canvas = display_.CanvasSize();
    Screen::Set(canvas.w, canvas.h,
                {0, 0, static_cast<float>(canvas.w), static_cast<float>(canvas.h)});
    renderHook_ = engine_.AddHook(FramePhase::Render, [this] { Render(drawEveryFrame_, false); });
}

// The hook captures this, so it is disposed before the members go. The global is handed back only
// if no later renderer has taken it over.
SceneRenderer::~SceneRenderer() {
    renderHook_.Dispose();
    if (current == this)
        current = previous_;
}

SceneRenderer* SceneRenderer::Current() {
    return current;
}

// Compares the wanted state with the spinner's own and acts only on a difference, so a spinner
// that is already turning is not started again each frame.
void SceneRenderer::FollowBusySpinner() {
    if (Device::BusySpinnerShown() == spinner_.IsSpinning())
        return;
    if (Device::BusySpinnerShown()) {
        spinner_.Start();
    } else {
        spinner_.Stop();
    }
}

// Pixels per canvas unit, taken from the width alone: a display 1080 pixels wide over the 540-unit
// canvas gives 2, whatever its height.
float SceneRenderer::CanvasScale() const {
    return static_cast<float>(display_.CanvasSize().w) / Screen::kReferenceCanvas.x;
}

// The inverse of CanvasScale: at a scale of 2, pixel (200, 400) is canvas point (100, 200).
Vector2 SceneRenderer::ScreenToCanvas(Vector2 screen) const {
    return screen * (1 / CanvasScale());
}

void SceneRenderer::Draw() {
    Render(true, true);
}

// Without paint, the frame only gathers and places the world, which keeps visibility callbacks and
// the spinner's clock going. With always, the frame is drawn even when its signature matches the
// one on screen.
void SceneRenderer::Render(bool paint, bool always) {
    painting_ = paint;
    ++frame_;
    if (display_.DeviceResets() != resetsSeen_) {
        // Every picture comes back from its file, text or glow as it is drawn next.
        resetsSeen_ = display_.DeviceResets();
        // Done before anything is placed, because the pictures placed below hold texture pointers
        // taken from these caches.
        textures_.ForgetTextures();
        texts_.ForgetAll();
        bloom_.ForgetTexture();
    }
    const Size canvas = display_.CanvasSize();
    // Only on a change, so a safe area set for this size stays.
    if (Screen::Width() != canvas.w || Screen::Height() != canvas.h) {
        Screen::Set(canvas.w, canvas.h,
                    {0, 0, static_cast<float>(canvas.w), static_cast<float>(canvas.h)});
    }
    Camera* camera = Camera::Main();
    // These lists hold raw pointers into the scenes, so they are rebuilt for every frame and never
    // carried over.
    world_.clear();
    ui_.clear();
    overlays_.clear();
    occlusion_.Clear();
    strongestBloom_ = 0;
    // The active scene goes first. Gathering order settles ties, so at equal sortingOrder the
    // persistent scene's world items are drawn over the active scene's.
    for (auto& root : engine_.ActiveScene().Roots())
        Gather(*root);
    for (auto& root : engine_.PersistentScene().Roots())
        Gather(*root);
    if (paint) {
        // ScreenCovered reads overlays_, so this must follow the gathering; it must also precede
        // PlaceWorld, whose texture requests go through fill_.
        fill_.BeginFrame(ScreenCovered());
        drawnScene_ = &engine_.ActiveScene();
    }

    std::optional<render::OrthoCamera> view;
    // With no main camera the view stays empty: the world is neither placed nor drawn, and the
    // sprites' seen state is left as it was.
    if (camera) {
        view = camera->Ortho(canvas);
        PlaceWorld(*view);
    }
    FollowBusySpinner();
    spinner_.Update(engine_.GetTime().deltaTime);
    if (!paint) {
        NotifyInvisible();
        return;
    }

    // Everything is placed before anything is drawn, so each draw can tell whether a later
    // one hides it.
    canvases_.CollectCanvases(engine_);
    UiPlanner planner(*this);
    canvases_.Visit(planner);
    // An opaque overlay hides nothing here: under a fade at black the frame still draws
    // the scene, to fill its textures ahead.
    SortBySortingOrder(overlays_);
    bloom_.intensity = strongestBloom_;
    const Rect whole{0, 0, static_cast<float>(canvas.w), static_cast<float>(canvas.h)};
    const Color background = camera ? camera->backgroundColor : Color::Black();
    // Asks whether some opaque draw covers the whole canvas, in which case clearing to the
    // background would be wasted.
    const bool covered = occlusion_.Hides(kClearOrder, whole);

    // The frame is first only noted; one that would draw the same as the frame on screen,
    // from pictures made no later, is not drawn at all.
    render::FrameSignature planned;
    render::Painter recorder = render::Painter::Recorder(canvas, &planned);
    Paint(recorder, view, covered, background);
    // Both counts are read after the recording pass, because that pass can itself load particle
    // pictures and render texts. Mixing them in makes the frame differ when a picture was made
    // anew, even if the draws are the same.
    planned.Mix(static_cast<uint64_t>(textures_.LoadCount()));
    planned.Mix(static_cast<uint64_t>(texts_.RenderCount()));
    // Must follow the recording pass, where DrawUi stamps each text with this frame's number,
    // through Get when it is drawn and through Keep when it is hidden.
    texts_.ForgetUnusedSince(frame_);
    if (always || display_.NeedsRedraw() || planned.Value() != shown_) {
        shown_ = planned.Value();
        display_.BeginFrame(background, true);
        render::Painter painter = display_.GetPainter();
        Paint(painter, view, covered, background);
        ++paintedFrames_;
    }
    // Runs after all painting: a callback may change the scene, and the item lists still hold raw
    // pointers into it.
    NotifyInvisible();
}

// Used for both the recorder and the display, so the signature describes the same steps that would
// be drawn. The order sets the layering: the glow goes over the world and interface, the overlays
// cover the glow, and the spinner stays on top of a full fade.
void SceneRenderer::Paint(render::Painter& painter, const std::optional<render::OrthoCamera>& view,
                          bool covered, Color background) {
    if (!covered)
        painter.Clear(background);
    if (view)
        DrawWorld(painter, *view);
    DrawUi(painter);
    bloom_.Apply(painter);
    DrawOverlays(painter);
    spinner_.Draw(painter);
}

// When frames are not painted by the hook there is nothing to wait for, so the answer is true.
// Otherwise the active scene must have been painted at least once: just after a scene change
// nothing waits in fill_ merely because nothing was requested yet.
bool SceneRenderer::TexturesReady() const {
    return !drawEveryFrame_ || (drawnScene_ == &engine_.ActiveScene() && fill_.Waiting() == 0);
}

// One overlay has to be fully opaque by itself; two at half alpha do not count as covering.
bool SceneRenderer::ScreenCovered() const {
    return std::any_of(overlays_.begin(), overlays_.end(),
                       [](const ScreenOverlay* overlay) { return overlay->color.a >= 1; });
}

// Walks depth first, parents before children. An inactive or destroyed object ends the walk there,
// so its whole subtree is left out.
void SceneRenderer::Gather(GameObject& object) {
    if (!object.ActiveSelf() || object.IsDestroyed())
        return;
    for (auto& component : object.Components()) {
        Component* c = component.get();
        if (!c->Enabled() || c->IsDestroyed())
            continue;
        // Remembers the gathering position. It breaks ties in PlaceWorld, since std::sort alone
        // may reorder items with equal sortingOrder.
        const auto order = static_cast<uint32_t>(world_.size());
        if (auto* sprite = dynamic_cast<SpriteRenderer*>(c)) {
            world_.push_back({sprite->sortingOrder, order, sprite, nullptr, nullptr, {}, {}});
        } else if (auto* particles = dynamic_cast<ParticleSystem*>(c)) {
            // A system that has no emitter adds no item, which is why DrawWorld can use the
            // emitter without a check.
            if (particles->Emitter())
                world_.push_back(
                    {particles->sortingOrder, order, nullptr, particles, nullptr, {}, {}});
        } else if (auto* drawable = dynamic_cast<WorldDrawable*>(c)) {
            world_.push_back(
                {drawable->WorldSortingOrder(), order, nullptr, nullptr, drawable, {}, {}});
        } else if (auto* volume = dynamic_cast<BloomVolume*>(c)) {
            strongestBloom_ = std::max(strongestBloom_, volume->intensity);
        } else if (auto* overlay = dynamic_cast<ScreenOverlay*>(c)) {
            if (overlay->visible)
                overlays_.push_back(overlay);
        }
    }
    for (auto& child : object.Children())
        Gather(*child);
}

// Sorts first, because from here on an item's index is its draw order for the occlusion. Items
// gathered with sortingOrder 5, 0, 0 end up as second, third, first.
void SceneRenderer::PlaceWorld(const render::OrthoCamera& camera) {
    std::sort(world_.begin(), world_.end(), [](const WorldItem& a, const WorldItem& b) {
        return a.sortingOrder != b.sortingOrder ? a.sortingOrder < b.sortingOrder
                                                : a.order < b.order;
    });
    for (size_t i = 0; i < world_.size(); ++i) {
        WorldItem& item = world_[i];
        if (item.sprite) {
            item.picture = PlaceSprite(camera, *item.sprite);
            if (item.picture) {
                item.bounds =
                    Occlusion::Bounds(item.picture->rect, item.picture->params.rotationDegrees);
                NoteOpaque(WorldOrder(i), *item.picture, std::nullopt);
            }
        } else if (item.drawable && painting_) {
            // A drawable that cannot tell its bounds keeps none and is then always drawn. The same
            // holds for particles, which get no bounds here.
            if (const std::optional<Rect> drawn = item.drawable->DrawnBounds(camera))
                item.bounds = Occlusion::Bounds(*drawn);
        }
    }
}

void SceneRenderer::DrawWorld(render::Painter& painter, const render::OrthoCamera& camera) {
    for (size_t i = 0; i < world_.size(); ++i) {
        const WorldItem& item = world_[i];
        if (item.bounds && occlusion_.Hides(WorldOrder(i), *item.bounds))
            continue;
        if (item.sprite) {
            if (item.picture)
                DrawPicture(painter, *item.picture);
        } else if (item.drawable) {
            item.drawable->DrawWorld(*this, painter, camera);
        } else {
            const ParticleSystem& particles = *item.particles;
            SDL_Texture* texture = nullptr;
            if (!particles.sprite.Empty()) {
                // The texture is requested at the size of one particle on screen: 0.2 units at 100
                // pixels per unit asks for 20 by 20. A null texture leaves plain squares.
                const float side = particles.startSize * camera.PixelsPerUnit();
                texture = TextureOf(particles.sprite, particles.gameObject(), Pixels(side, side));
            }
            particles.Emitter()->Draw(painter, camera, texture);
        }
    }
}

// Does two jobs: updates whether the camera sees the sprite, even in frames that are not painted,
// and returns the picture to draw, if there is one.
std::optional<SceneRenderer::Picture> SceneRenderer::PlaceSprite(const render::OrthoCamera& camera,
                                                                 SpriteRenderer& sprite) {
    GameObject& object = sprite.gameObject();
    const Vector2 size = sprite.Size();
    const Vector3 scale = object.LossyScale();
    const float ppu = camera.PixelsPerUnit();
    const float w = size.x * std::abs(scale.x) * ppu;
    const float h = size.y * std::abs(scale.y) * ppu;
    const Vector3 centre = camera.WorldToScreen(object.Position());
    // The box round the turned sprite.
    const float radians = object.Rotation() * kDegToRad;
    const float c = std::abs(std::cos(radians)), s = std::abs(std::sin(radians));
    // Half the width and height of the upright box round the turned sprite. A 100 by 50 sprite
    // turned by 90 degrees has c = 0 and s = 1, so it reaches 25 pixels sideways and 50 up and
    // down.
    const float reachX = (w * c + h * s) / 2, reachY = (w * s + h * c) / 2;
    const Size canvas = camera.Canvas();
    const bool visible =
        centre.x + reachX >= 0 && centre.x - reachX <= static_cast<float>(canvas.w) &&
        centre.y + reachY >= 0 && centre.y - reachY <= static_cast<float>(canvas.h);
    // Only the change from seen to unseen is queued, so a sprite that never came into view causes
    // no callback. The state is updated before the early return below, or unpainted frames would
    // miss the change.
    if (sprite.seenByCamera_ && !visible)
        leftView_.push_back(Ref(&object));
    sprite.seenByCamera_ = visible;
    if (!painting_ || !visible || sprite.sprite.Empty() || w < 0.5f || h < 0.5f)
        return std::nullopt;
    SDL_Texture* texture = TextureOf(sprite.sprite, object, Pixels(w, h));
    if (!texture)
        return std::nullopt;
    // The size uses absolute scales, so mirroring is carried by the flags alone. A negative scale
    // toggles the sprite's own flip: the two together show it unmirrored.
    return Picture{texture,
                   {centre.x - w / 2, centre.y - h / 2, w, h},
                   {.rotationDegrees = object.Rotation(),
                    .tint = sprite.color,
                    .flipX = sprite.flipX != (scale.x < 0),
                    .flipY = sprite.flipY != (scale.y < 0)}};
}

std::optional<SceneRenderer::Picture> SceneRenderer::PlaceImage(const Image& image,
                                                                const UiPlacement& placement) {
    Color tint = image.color;
    float opacity = image.color.a * placement.groupAlpha;
    const SpriteRef* sprite = &image.sprite;
    auto* selectable = image.GetComponent<Selectable>();
    // Disabled wins over pressed. Alphas multiply into the opacity while the tint carries colour
    // only: an image at 0.8 in a group at 0.5 with a disabled alpha of 0.5 is drawn at 0.2.
    if (selectable && !selectable->interactable) {
        const Color d = selectable->disabledColor;
        tint = {tint.r * d.r, tint.g * d.g, tint.b * d.b, 1};
        opacity *= d.a;
    } else if (selectable && selectable->LooksPressed()) {
        if (!selectable->pressedSprite.Empty()) {
            sprite = &selectable->pressedSprite;
        } else {
            const Color p = selectable->pressedColor;
            tint = {tint.r * p.r, tint.g * p.g, tint.b * p.b, 1};
            opacity *= p.a;
        }
    }
    // Written as a negation so that a NaN opacity is refused along with zero and negative values.
    if (!(opacity > 0))
        return std::nullopt;
    const float k = CanvasScale();
    Rect rect = Scaled(placement.rect, k);
    if (rect.width <= 0 || rect.height <= 0)
        return std::nullopt;
    const render::DrawParams params{.rotationDegrees = placement.rotation,
                                    .pivot = placement.pivot,
                                    .tint = tint.WithAlpha(1),
                                    .opacity = opacity};
    // No sprite means a plain coloured rectangle; the null texture tells DrawPicture to fill
    // instead.
    if (sprite->Empty())
        return Picture{nullptr, rect, params};
    if (image.preserveAspect) {
        const Vector2 natural = NaturalSize(*sprite);
        if (natural.x > 0 && natural.y > 0) {
            // The smaller ratio makes the whole picture fit. The spare room is split by the pivot,
            // which keeps the pivot point in place for rotation: a 100 by 100 picture in a 200 by
            // 100 rectangle with pivot 0.5 keeps its size and moves 50 pixels right.
            const float fit = std::min(rect.width / natural.x, rect.height / natural.y);
            const float w = natural.x * fit, h = natural.y * fit;
            rect = {rect.x + (rect.width - w) * placement.pivot.x,
                    rect.y + (rect.height - h) * placement.pivot.y, w, h};
        }
    }
    SDL_Texture* texture = TextureOf(*sprite, image.gameObject(), Pixels(rect.width, rect.height));
    if (!texture)
        return std::nullopt;
    return Picture{texture, rect, params};
}

// Leaves the texture null on purpose: DrawUi fetches it once it is known whether a later draw
// hides the text, so hidden texts are not rendered.
void SceneRenderer::PlaceText(UiItem& item, const Text& text, const UiPlacement& placement) {
    const float k = CanvasScale();
    // Drawn at the layout size; scale tweens stretch the texture instead of re-drawing it.
    item.textPixels = Pixels(placement.layoutSize.x * k, placement.layoutSize.y * k);
    item.picture = Picture{nullptr,
                           Scaled(placement.rect, k),
                           {.rotationDegrees = placement.rotation,
                            .pivot = placement.pivot,
                            .opacity = text.color.a * placement.groupAlpha}};
}

void SceneRenderer::NoteOpaque(size_t order, const Picture& picture,
                               const std::optional<Rect>& clip) {
    const render::DrawParams& params = picture.params;
    // Only a straight, unfaded draw paints its opaque part as it is.
    if (params.rotationDegrees != 0 || params.tint.a * params.opacity < 1)
        return;
    // A picture without a texture is a solid fill, so its whole rectangle is opaque.
    Rect opaque = picture.rect;
    if (picture.texture) {
        const std::optional<Rect> area = textures_.OpaqueArea(picture.texture);
        if (!area)
            return;
        // The area is the picture's own, from its bottom-left: mirror it with the picture.
        const float u = params.flipX ? 1 - area->x - area->width : area->x;
        const float v = params.flipY ? 1 - area->y - area->height : area->y;
        // Turns fractions into pixels. With flipX, an area starting at 0.1 and 0.3 wide gets u =
        // 0.6; in a picture 200 pixels wide the opaque part starts 120 pixels in and is 60 wide.
        opaque = {opaque.x + u * opaque.width, opaque.y + v * opaque.height,
                  area->width * opaque.width, area->height * opaque.height};
    }
    if (clip)
        opaque = opaque.Intersection(*clip);
    occlusion_.AddOpaque(order, opaque, display_.CanvasSize());
}

void SceneRenderer::DrawPicture(render::Painter& painter, const Picture& picture) {
    if (picture.texture) {
        painter.DrawTexture(picture.texture, picture.rect, picture.params);
        return;
    }
    const render::DrawParams& params = picture.params;
    painter.FillRect(picture.rect, params.tint.WithAlpha(params.opacity), params.rotationDegrees,
                     params.pivot);
}

void SceneRenderer::DrawUi(render::Painter& painter) {
    // Lifts the clip however the loop is left, by an exception too; otherwise the glow, overlays
    // and spinner drawn next would be cut to the last item's clip.
    struct Unclip {
        render::Painter& painter;
        ~Unclip() { painter.SetClip(std::nullopt); }
    } unclip{painter};
    for (size_t i = 0; i < ui_.size(); ++i) {
        UiItem& item = ui_[i];
        const bool hidden = occlusion_.Hides(UiOrder(i), item.bounds);
        if (item.text) {
            // Hidden, faded out or scrolled away, not gone: showing again reuses the texture.
            if (hidden || !item.picture || !(item.picture->params.opacity > 0)) {
                texts_.Keep(*item.text, frame_);
                continue;
            }
            // Fetched again in each pass, and stored in the item so that DrawPicture handles texts
            // like images.
            item.picture->texture =
                texts_.Get(*item.text, item.textPixels, CanvasScale(), frame_, &fill_);
            if (!item.picture->texture)
                continue;
        }
        if (hidden || !item.picture)
            continue;
        painter.SetClip(item.clip);
        DrawPicture(painter, *item.picture);
    }
}

void SceneRenderer::DrawOverlays(render::Painter& painter) {
    // Already sorted by Render, so overlays with a higher sortingOrder are laid over lower ones.
    for (const ScreenOverlay* overlay : overlays_) {
        render::DrawFadeOverlay(painter, overlay->color, 1);
    }
}

void SceneRenderer::NotifyInvisible() {
    // Held as Refs because a callback for one object may destroy another still waiting in the
    // list. Every live component of the object is told, not just the sprite, and a std::exception
    // from one is logged without stopping the rest.
    for (const Ref<GameObject>& gone : leftView_) {
        GameObject* object = gone.Get();
        if (!object)
            continue;
        // A copy: a callback may add or remove components.
        const auto components = object->Components();
        for (const auto& component : components) {
            if (component->IsDestroyed())
                continue;
            try {
                component->OnBecameInvisible();
            } catch (const std::exception& error) {
                Log::Error(component->TypeName() + ".OnBecameInvisible on '" + object->Path() +
                           "' failed: " + error.what());
            }
        }
    }
    leftView_.clear();
}

// Looks each path up once and remembers the outcome, a missing file included, so the search is not
// repeated and the error is logged only the first time.
const std::string* SceneRenderer::FileOf(const SpriteRef& sprite, const GameObject* where) {
    auto found = files_.find(sprite.path);
    if (found == files_.end()) {
        std::optional<std::string> file;
        if (auto path = sprite.File())
            file = path->string();
        if (!file) {
            Log::Error("No picture at '" + sprite.path + "'" +
                       (where ? " (wanted by '" + where->Path() + "')" : std::string()));
        }
        found = files_.emplace(sprite.path, std::move(file)).first;
    }
    return found->second ? &*found->second : nullptr;
}

SDL_Texture* SceneRenderer::TextureOf(const SpriteRef& sprite, const GameObject& where,
                                      Size pixels) {
    const std::string* file = FileOf(sprite, &where);
    if (!file)
        return nullptr;
    try {
        return textures_.Get(*file, pixels, &fill_);
    } catch (const std::exception& error) {
        // Marked missing, so a broken picture is reported once rather than every frame.
        Log::Error(std::string(error.what()) + " (wanted by '" + where.Path() + "')");
        files_[sprite.path].reset();
        return nullptr;
    }
}

// A zero size means it could not be found out; PlaceImage then skips the aspect fit. A failure
// here also marks the path as missing for TextureOf, since both go through files_.
Vector2 SceneRenderer::NaturalSize(const SpriteRef& sprite) {
    if (sprite.Empty())
        return {};
    const std::string* file = FileOf(sprite, nullptr);
    if (!file)
        return {};
    try {
        const Size size = textures_.NaturalSize(*file);
        return {static_cast<float>(size.w), static_cast<float>(size.h)};
    } catch (const std::exception& error) {
        Log::Error(error.what());
        files_[sprite.path].reset();
        return {};
    }
}

}  // namespace engine
