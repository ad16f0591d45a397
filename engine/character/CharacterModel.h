#pragma once
// A rigged 2D character in the world: the drawables of a ModelData file, deformed by its
// parameters every frame, drawn as textured meshes and hit-tested against what they show.
// The meshes are kept as one picture (MeshPicture), rendered again only when the pose
// changes visibly.
//
// The animator on the same object sets parameters in its Update; the drivers (look-at,
// physics) follow in the model's LateUpdate, then the meshes are deformed.

#include <memory>
#include <string>
#include <vector>

#include "engine/animation/AnimatedProperties.h"
#include "engine/character/ModelData.h"
#include "engine/character/ModelPose.h"
#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/WorldDrawable.h"
#include "engine/render/MeshPicture.h"
#include "engine/render/SvgAlpha.h"

namespace engine {

struct ModelHit {
    std::string drawable;
    int index = 0;  // in the model's drawables
};

class CharacterModel : public Component, public AnimatedProperties, public WorldDrawable {
  public:
    static constexpr float kHitAlpha = 128;  // of 255: what shows at least half

    std::string model;          // layout: resource path of the model file
    float pixelsPerUnit = 100;  // layout: art pixels per world unit
    int sortingOrder = 0;       // layout

    void Awake() override;
    void LateUpdate() override;

    ModelPose& Pose() { return *pose_; }
    const ModelData& Data() const { return *data_; }

    // Up to maxHits drawables under the ray, front to back, as deformed this frame;
    // clear pixels and hidden drawables are not hits.
    std::vector<ModelHit> Raycast(const Ray& ray, size_t maxHits);

    Vector2 ArtToWorld(Vector2 art) const;
    Vector2 WorldToArt(Vector2 world) const;

    void SetAnimatedValue(const std::string& name, float value) override;
    float RestValue(const std::string& name) const override;
    int WorldSortingOrder() const override { return sortingOrder; }
    void DrawWorld(SceneRenderer& renderer, render::Painter& painter,
                   const render::OrthoCamera& camera) override;
    std::optional<Rect> DrawnBounds(const render::OrthoCamera& camera) const override;
    // Times her picture was rendered so far.
    int PictureRenders() const { return picture_.Renders(); }

    static void Fields(FieldList<CharacterModel>& fields);

  private:
    bool HitsDrawable(size_t index, Vector2 art);
    // Canvas pixels, origin bottom-left.
    Vector2 ArtToCanvas(Vector2 art, const render::OrthoCamera& camera) const;
    const render::AlphaMask& MaskOf(size_t index);

    std::unique_ptr<ModelData> data_;
    std::unique_ptr<ModelPose> pose_;
    std::vector<std::unique_ptr<render::AlphaMask>> masks_;  // made at the first hit test
    std::vector<render::Mesh> meshes_;                       // this frame's, kept for memory
    render::MeshPicture picture_;
};

}  // namespace engine
