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

SceneRenderer* current = nullptr;

Rect Scaled(const Rect& r, float k) {
    return {r.x * k, r.y * k, r.width * k, r.height * k};
}

Size Pixels(float w, float h) {
    return {static_cast<int>(std::lround(w)), static_cast<int>(std::lround(h))};
}

}  // namespace

class SceneRenderer::UiDrawer final : public UiVisitor {
  public:
    UiDrawer(SceneRenderer& renderer, render::Painter& painter)
        : renderer_(renderer), painter_(painter) {}
    ~UiDrawer() { painter_.SetClip(std::nullopt); }
    void Visit(Graphic& graphic, const UiPlacement& placement) override {
        auto* text = dynamic_cast<Text*>(&graphic);
        if (!placement.Visible()) {
            // Scrolled out of its list, not gone: scrolling back reuses the texture.
            if (text)
                renderer_.texts_.Keep(*text, renderer_.frame_);
            return;
        }
        if (placement.clip) {
            painter_.SetClip(Scaled(*placement.clip, renderer_.CanvasScale()));
        } else {
            painter_.SetClip(std::nullopt);
        }
        if (auto* image = dynamic_cast<Image*>(&graphic)) {
            renderer_.DrawImage(painter_, *image, placement);
        } else if (text) {
            renderer_.DrawText(painter_, *text, placement);
        }
    }

  private:
    SceneRenderer& renderer_;
    render::Painter& painter_;
};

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
    renderHook_ = engine_.AddHook(FramePhase::Render, [this] { Render(drawEveryFrame_); });
}

SceneRenderer::~SceneRenderer() {
    renderHook_.Dispose();
    if (current == this)
        current = previous_;
}

SceneRenderer* SceneRenderer::Current() {
    return current;
}

void SceneRenderer::FollowBusySpinner() {
    if (Device::BusySpinnerShown() == spinner_.IsSpinning())
        return;
    if (Device::BusySpinnerShown()) {
        spinner_.Start();
    } else {
        spinner_.Stop();
    }
}

float SceneRenderer::CanvasScale() const {
    return static_cast<float>(display_.CanvasSize().w) / Screen::kReferenceCanvas.x;
}

Vector2 SceneRenderer::ScreenToCanvas(Vector2 screen) const {
    return screen * (1 / CanvasScale());
}

void SceneRenderer::Draw() {
    Render(true);
}

void SceneRenderer::Render(bool paint) {
    painting_ = paint;
    ++frame_;
    const Size canvas = display_.CanvasSize();
    // Only on a change, so a safe area set for this size stays.
    if (Screen::Width() != canvas.w || Screen::Height() != canvas.h) {
        Screen::Set(canvas.w, canvas.h,
                    {0, 0, static_cast<float>(canvas.w), static_cast<float>(canvas.h)});
    }
    Camera* camera = Camera::Main();
    if (paint)
        display_.BeginFrame(camera ? camera->backgroundColor : Color::Black());
    render::Painter painter = display_.GetPainter();

    world_.clear();
    overlays_.clear();
    strongestBloom_ = 0;
    for (auto& root : engine_.ActiveScene().Roots())
        Gather(*root);
    for (auto& root : engine_.PersistentScene().Roots())
        Gather(*root);
    if (paint) {
        fill_.BeginFrame(ScreenCovered());
        drawnScene_ = &engine_.ActiveScene();
    }

    if (camera)
        DrawWorld(painter, camera->Ortho(canvas));
    FollowBusySpinner();
    if (!paint) {
        spinner_.Update(engine_.GetTime().deltaTime);
        NotifyInvisible();
        return;
    }

    canvases_.CollectCanvases(engine_);
    UiDrawer drawer(*this, painter);
    canvases_.Visit(drawer);
    texts_.ForgetUnusedSince(frame_);

    bloom_.intensity = strongestBloom_;
    bloom_.Apply(painter);
    DrawOverlays(painter);
    spinner_.Update(engine_.GetTime().deltaTime);
    spinner_.Draw(painter);
    NotifyInvisible();
}

bool SceneRenderer::TexturesReady() const {
    return !drawEveryFrame_ || (drawnScene_ == &engine_.ActiveScene() && fill_.Waiting() == 0);
}

bool SceneRenderer::ScreenCovered() const {
    return std::any_of(overlays_.begin(), overlays_.end(),
                       [](const ScreenOverlay* overlay) { return overlay->color.a >= 1; });
}

void SceneRenderer::Gather(GameObject& object) {
    if (!object.ActiveSelf() || object.IsDestroyed())
        return;
    for (auto& component : object.Components()) {
        Component* c = component.get();
        if (!c->Enabled() || c->IsDestroyed())
            continue;
        const auto order = static_cast<uint32_t>(world_.size());
        if (auto* sprite = dynamic_cast<SpriteRenderer*>(c)) {
            world_.push_back({sprite->sortingOrder, order, sprite, nullptr, nullptr});
        } else if (auto* particles = dynamic_cast<ParticleSystem*>(c)) {
            if (particles->Emitter())
                world_.push_back({particles->sortingOrder, order, nullptr, particles, nullptr});
        } else if (auto* drawable = dynamic_cast<WorldDrawable*>(c)) {
            world_.push_back({drawable->WorldSortingOrder(), order, nullptr, nullptr, drawable});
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

void SceneRenderer::DrawWorld(render::Painter& painter, const render::OrthoCamera& camera) {
    std::sort(world_.begin(), world_.end(), [](const WorldItem& a, const WorldItem& b) {
        return a.sortingOrder != b.sortingOrder ? a.sortingOrder < b.sortingOrder
                                                : a.order < b.order;
    });
    for (const WorldItem& item : world_) {
        if (item.sprite) {
            DrawSprite(painter, camera, *item.sprite);
            continue;
        }
        if (!painting_)
            continue;
        if (item.drawable) {
            item.drawable->DrawWorld(*this, painter, camera);
            continue;
        }
        const ParticleSystem& particles = *item.particles;
        SDL_Texture* texture = nullptr;
        if (!particles.sprite.Empty()) {
            const float side = particles.startSize * camera.PixelsPerUnit();
            texture = TextureOf(particles.sprite, particles.gameObject(), Pixels(side, side));
        }
        particles.Emitter()->Draw(painter, camera, texture);
    }
}

void SceneRenderer::DrawSprite(render::Painter& painter, const render::OrthoCamera& camera,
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
    const float reachX = (w * c + h * s) / 2, reachY = (w * s + h * c) / 2;
    const Size canvas = camera.Canvas();
    const bool visible =
        centre.x + reachX >= 0 && centre.x - reachX <= static_cast<float>(canvas.w) &&
        centre.y + reachY >= 0 && centre.y - reachY <= static_cast<float>(canvas.h);
    if (sprite.seenByCamera_ && !visible)
        leftView_.push_back(Ref(&object));
    sprite.seenByCamera_ = visible;
    if (!painting_ || !visible || sprite.sprite.Empty() || w < 0.5f || h < 0.5f)
        return;
    SDL_Texture* texture = TextureOf(sprite.sprite, object, Pixels(w, h));
    if (!texture)
        return;
    painter.DrawTexture(texture, {centre.x - w / 2, centre.y - h / 2, w, h},
                        {.rotationDegrees = object.Rotation(),
                         .tint = sprite.color,
                         .flipX = sprite.flipX != (scale.x < 0),
                         .flipY = sprite.flipY != (scale.y < 0)});
}

void SceneRenderer::DrawImage(render::Painter& painter, const Image& image,
                              const UiPlacement& placement) {
    Color tint = image.color;
    float opacity = image.color.a * placement.groupAlpha;
    const SpriteRef* sprite = &image.sprite;
    auto* selectable = image.GetComponent<Selectable>();
    if (selectable && !selectable->interactable) {
        const Color d = selectable->disabledColor;
        tint = {tint.r * d.r, tint.g * d.g, tint.b * d.b, 1};
        opacity *= d.a;
    } else if (selectable && selectable->Pressed()) {
        if (!selectable->pressedSprite.Empty()) {
            sprite = &selectable->pressedSprite;
        } else {
            const Color p = selectable->pressedColor;
            tint = {tint.r * p.r, tint.g * p.g, tint.b * p.b, 1};
            opacity *= p.a;
        }
    }
    if (!(opacity > 0))
        return;
    const float k = CanvasScale();
    Rect rect = Scaled(placement.rect, k);
    if (rect.width <= 0 || rect.height <= 0)
        return;
    if (sprite->Empty()) {
        painter.FillRect(rect, tint.WithAlpha(opacity), placement.rotation, placement.pivot);
        return;
    }
    if (image.preserveAspect) {
        const Vector2 natural = NaturalSize(*sprite);
        if (natural.x > 0 && natural.y > 0) {
            const float fit = std::min(rect.width / natural.x, rect.height / natural.y);
            const float w = natural.x * fit, h = natural.y * fit;
            rect = {rect.x + (rect.width - w) * placement.pivot.x,
                    rect.y + (rect.height - h) * placement.pivot.y, w, h};
        }
    }
    SDL_Texture* texture = TextureOf(*sprite, image.gameObject(), Pixels(rect.width, rect.height));
    if (!texture)
        return;
    painter.DrawTexture(texture, rect,
                        {.rotationDegrees = placement.rotation,
                         .pivot = placement.pivot,
                         .tint = tint.WithAlpha(1),
                         .opacity = opacity});
}

void SceneRenderer::DrawText(render::Painter& painter, const Text& text,
                             const UiPlacement& placement) {
    const float opacity = text.color.a * placement.groupAlpha;
    if (!(opacity > 0)) {
        texts_.Keep(text, frame_);  // faded out, not gone: a fade back in reuses the texture
        return;
    }
    const float k = CanvasScale();
    // Drawn at the layout size; scale tweens stretch the texture instead of re-drawing it.
    SDL_Texture* texture =
        texts_.Get(text, Pixels(placement.layoutSize.x * k, placement.layoutSize.y * k), k, frame_,
                   &fill_);
    if (!texture)
        return;
    painter.DrawTexture(
        texture, Scaled(placement.rect, k),
        {.rotationDegrees = placement.rotation, .pivot = placement.pivot, .opacity = opacity});
}

void SceneRenderer::DrawOverlays(render::Painter& painter) {
    SortBySortingOrder(overlays_);
    for (const ScreenOverlay* overlay : overlays_) {
        render::DrawFadeOverlay(painter, overlay->color, 1);
    }
}

void SceneRenderer::NotifyInvisible() {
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
