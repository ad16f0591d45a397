/*
 * Loads a rigged character, poses it each frame, and draws and hit-tests the result. Awake creates
 * the data, the pose and the empty mask slots that the later calls rely on. In LateUpdate the
 * drivers adjust the pose and Deform turns it into vertices, which DrawWorld, DrawnBounds and
 * Raycast then read in art coordinates. Drawing and hit tests share the same triangles and texture
 * coordinates, so a click meets the picture where it is shown.
 */
#include "engine/character/CharacterModel.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/character/ParameterDriver.h"
#include "engine/core/Engine.h"
#include "engine/core/LayoutFields.h"
#include "engine/graphics/SceneRenderer.h"
#include "engine/ui/Sprite.h"

namespace engine {

namespace {

constexpr int kMaskStep = 4;  // art pixels per mask pixel
constexpr int kMaskMax = 256;

// Two triangles per grid cell, counter-clockwise, as indices into the row-major points.
template <class F>
void ForEachTriangle(const ModelDrawable& d, F visit) {
    const int stride = d.columns + 1;
    for (int row = 0; row < d.rows; ++row) {
        for (int column = 0; column < d.columns; ++column) {
            // With 2 columns a row holds 3 points, so the first cell has a=0, b=1, c=3, e=4 and
            // yields the triangles 0,1,4 and 0,4,3.
            const int a = row * stride + column, b = a + 1, c = a + stride, e = c + 1;
            visit(a, b, e);
            visit(a, e, c);
        }
    }
}

// The rest position of a grid point as a fraction of the picture, v from its top.
Vector2 GridUv(const ModelDrawable& d, int point) {
    // Row 0 is the bottom of the picture. On a 2 by 2 grid point 0 maps to (0, 1), point 4 to
    // (0.5, 0.5) and point 8 to (1, 0); the integer division gives the row.
    const int stride = d.columns + 1;
    return {static_cast<float>(point % stride) / static_cast<float>(d.columns),
            1 - static_cast<float>(point / stride) / static_cast<float>(d.rows)};
}

float Cross(Vector2 a, Vector2 b) {
    return a.x * b.y - a.y * b.x;
}

}  // namespace

void CharacterModel::Awake() {
    if (model.empty())
        throw std::runtime_error("CharacterModel on '" + gameObject().Path() + "': no model file");
    data_ = std::make_unique<ModelData>(ModelData::Load(model));
    pose_ = std::make_unique<ModelPose>(*data_);
    masks_.resize(data_->drawables.size());
}

void CharacterModel::LateUpdate() {
    const float deltaTime = Engine::Current().GetTime().deltaTime;
    // Drivers run in the order of the object's components, so a later one finds what earlier ones
    // wrote. Deform follows the loop so that the vertices take in all of them.
    for (const auto& component : gameObject().Components()) {
        auto* driver = dynamic_cast<ParameterDriver*>(component.get());
        if (driver && component->IsActiveAndEnabled())
            driver->Drive(*pose_, deltaTime);
    }
    pose_->Deform();
}

void CharacterModel::SetAnimatedValue(const std::string& name, float value) {
    pose_->Set(name, value);
}

float CharacterModel::RestValue(const std::string& name) const {
    for (const ModelParameter& parameter : data_->parameters) {
        if (parameter.id == name)
            return parameter.defaultValue;
    }
    // A name the model does not have rests at 0.
    return 0;
}

Vector2 CharacterModel::ArtToWorld(Vector2 art) const {
    const GameObject& object = gameObject();
    const Vector3 scale = object.LossyScale();
    // Scale, then rotate, then move. Unrotated at (3, 1) with scale 2 and 100 pixels per unit, art
    // (200, 50) becomes (4, 1) and lands at (7, 2).
    const Vector2 local{art.x / pixelsPerUnit * scale.x, art.y / pixelsPerUnit * scale.y};
    return object.Position().xy() + RotateZ(local, object.Rotation());
}

Vector2 CharacterModel::WorldToArt(Vector2 world) const {
    const GameObject& object = gameObject();
    const Vector3 scale = object.LossyScale();
    // Undoes the steps of ArtToWorld in reverse order: (7, 2) goes back through (4, 1) to (200,
    // 50). An axis scaled to 0 has no inverse and yields 0.
    const Vector2 local = RotateZ(world - object.Position().xy(), -object.Rotation());
    return {scale.x != 0 ? local.x / scale.x * pixelsPerUnit : 0,
            scale.y != 0 ? local.y / scale.y * pixelsPerUnit : 0};
}

std::vector<ModelHit> CharacterModel::Raycast(const Ray& ray, size_t maxHits) {
    std::vector<ModelHit> hits;
    // The camera looks along +z without perspective: the ray meets every drawable at its
    // origin's x and y.
    const Vector2 art = WorldToArt(ray.origin.xy());
    // DrawWorld paints from the first drawable to the last, so walking backwards meets the front
    // one first. Drawables under half opacity are still painted but cannot be hit.
    for (size_t i = data_->drawables.size(); i-- > 0 && hits.size() < maxHits;) {
        if (pose_->Opacity(i) >= 0.5f && HitsDrawable(i, art))
            hits.push_back({data_->drawables[i].name, static_cast<int>(i)});
    }
    return hits;
}

bool CharacterModel::HitsDrawable(size_t index, Vector2 art) {
    const ModelDrawable& d = data_->drawables[index];
    const std::vector<Vector2>& points = pose_->Vertices(index);
    bool hit = false;
    ForEachTriangle(d, [&](int a, int b, int c) {
        if (hit)
            return;
        const Vector2 pa = points[static_cast<size_t>(a)], pb = points[static_cast<size_t>(b)],
                      pc = points[static_cast<size_t>(c)];
        const float area = Cross(pb - pa, pc - pa);
        // A triangle squashed to a line covers nothing, and its area would be a zero divisor
        // below.
        if (area == 0)
            return;
        // Weights of the three corners, all non-negative inside or on an edge. For corners (0,0),
        // (4,0), (0,4) and art (1,1) the area is 16, wb and wc are 0.25 and wa is 0.5. Dividing by
        // the signed area makes mirrored triangles work too.
        const float wb = Cross(art - pa, pc - pa) / area;
        const float wc = Cross(pb - pa, art - pa) / area;
        const float wa = 1 - wb - wc;
        if (wa < 0 || wb < 0 || wc < 0)
            return;
        const Vector2 uv = GridUv(d, a) * wa + GridUv(d, b) * wb + GridUv(d, c) * wc;
        // A clear pixel leaves hit false, so another triangle folded over the same spot can still
        // count.
        hit = MaskOf(index).At(uv.x, uv.y) >= kHitAlpha;
    });
    return hit;
}

const render::AlphaMask& CharacterModel::MaskOf(size_t index) {
    if (!masks_[index]) {
        const ModelDrawable& d = data_->drawables[index];
        const auto file = SpriteRef{d.image}.File();
        if (!file)
            throw std::runtime_error("CharacterModel '" + model + "': no picture '" + d.image +
                                     "' for " + d.name);
        auto side = [](float art) {
            // A side of 400 art pixels gets 100 mask pixels, 2000 is capped at 256, and a tiny one
            // keeps at least 1. Capping each side alone may change the proportions, which does no
            // harm as lookups use fractions.
            return std::clamp(static_cast<int>(std::ceil(art / kMaskStep)), 1, kMaskMax);
        };
        masks_[index] = std::make_unique<render::AlphaMask>(
            render::RasteriseSvgAlpha(file->string(), {side(d.rect.width), side(d.rect.height)}));
    }
    return *masks_[index];
}

Vector2 CharacterModel::ArtToCanvas(Vector2 art, const render::OrthoCamera& camera) const {
    const Vector2 world = ArtToWorld(art);
    return camera.WorldToScreen({world.x, world.y, gameObject().Position().z}).xy();
}

std::optional<Rect> CharacterModel::DrawnBounds(const render::OrthoCamera& camera) const {
    // Starting inside out lets the first point set both corners. If nothing is visible they stay
    // that way, and the check below returns an empty rectangle.
    Vector2 low{INFINITY, INFINITY}, high{-INFINITY, -INFINITY};
    for (size_t i = 0; i < data_->drawables.size(); ++i) {
        if (pose_->Opacity(i) <= 0)
            continue;
        for (const Vector2& point : pose_->Vertices(i)) {
            const Vector2 canvas = ArtToCanvas(point, camera);
            low = {std::min(low.x, canvas.x), std::min(low.y, canvas.y)};
            high = {std::max(high.x, canvas.x), std::max(high.y, canvas.y)};
        }
    }
    if (low.x > high.x)
        return Rect{};
    return Rect{low.x, low.y, high.x - low.x, high.y - low.y};
}

void CharacterModel::DrawWorld(SceneRenderer& renderer, render::Painter& painter,
                               const render::OrthoCamera& camera) {
    const float canvasHeight = static_cast<float>(painter.CanvasSize().h);
    const float pixels = camera.PixelsPerUnit() / pixelsPerUnit;
    const Vector3 scale = gameObject().LossyScale();
    size_t count = 0;
    for (size_t i = 0; i < data_->drawables.size(); ++i) {
        const float opacity = pose_->Opacity(i);
        if (opacity <= 0)
            continue;
        const ModelDrawable& d = data_->drawables[i];
        // The size on the canvas before deformation: 300 art pixels at 2 canvas pixels each and
        // scale 0.5 ask for 300. The absolute value serves mirrored characters.
        const Size drawn{
            std::max(1, static_cast<int>(std::lround(d.rect.width * pixels * std::abs(scale.x)))),
            std::max(1, static_cast<int>(std::lround(d.rect.height * pixels * std::abs(scale.y))))};
        SDL_Texture* texture = renderer.TextureOf(SpriteRef{d.image}, gameObject(), drawn);
        if (!texture)
            continue;
        if (meshes_.size() <= count)
            meshes_.emplace_back();
        // The slot is taken only once there is a texture, so skipped drawables leave no gap.
        // Reused slots keep their buffers' memory.
        render::Mesh& mesh = meshes_[count++];
        mesh.texture = texture;
        const std::vector<Vector2>& points = pose_->Vertices(i);
        mesh.vertices.clear();
        const auto alpha = static_cast<Uint8>(std::lround(opacity * 255));
        for (size_t p = 0; p < points.size(); ++p) {
            const Vector2 screen = ArtToCanvas(points[p], camera);
            const Vector2 uv = GridUv(d, static_cast<int>(p));
            // The canvas position counts y from the bottom, the mesh from the top: at height 720,
            // y 700 becomes 20.
            mesh.vertices.push_back(
                {{screen.x, canvasHeight - screen.y}, {255, 255, 255, alpha}, {uv.x, uv.y}});
        }
        mesh.indices.clear();
        ForEachTriangle(d, [&](int a, int b, int c) {
            mesh.indices.insert(mesh.indices.end(), {a, b, c});
        });
    }
    // Drops slots left from a frame with more visible drawables, which would otherwise be drawn
    // again.
    meshes_.resize(count);
    picture_.Update(renderer.Device(), painter.CanvasSize(), meshes_, renderer.Resets());
    picture_.Draw(painter);
}

void CharacterModel::Fields(FieldList<CharacterModel>& fields) {
    fields.Add("model", &CharacterModel::model)
        .Add("pixelsPerUnit", &CharacterModel::pixelsPerUnit)
        .Add("sortingOrder", &CharacterModel::sortingOrder);
}

}  // namespace engine
