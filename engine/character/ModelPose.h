#pragma once
// A model's parameters for one frame and its drawables' vertices deformed by them.

#include <string>
#include <vector>

#include "engine/character/ModelData.h"
#include "engine/core/Math.h"

namespace engine {

class ModelPose {
  public:
    // An opacity range no wider than this switches the drawable on or off at its middle.
    static constexpr float kSwitchSpan = 0.01f;
    explicit ModelPose(const ModelData& data);

    // Unknown ids are ignored (a motion for another model); values clamp to the range.
    void Set(const std::string& id, float value);
    float Get(const std::string& id) const;
    int IndexOf(const std::string& id) const;

    // Moves every drawable's grid by the deformers for the current values.
    void Deform();

    // Art-pixel positions of a drawable's grid points, row by row from the bottom.
    const std::vector<Vector2>& Vertices(size_t drawable) const { return vertices_[drawable]; }
    float Opacity(size_t drawable) const { return opacity_[drawable]; }
    const ModelData& Data() const { return data_; }

  private:
    Vector2 Apply(int deformer, Vector2 point) const;
    float Weighted(const Weights<float>& weights) const;
    Vector2 Weighted(const Weights<Vector2>& weights) const;

    const ModelData& data_;
    std::vector<float> values_;
    std::vector<std::vector<Vector2>> vertices_;
    std::vector<float> opacity_;
};

}  // namespace engine
