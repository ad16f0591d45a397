/*
 * Holds the current parameter values and turns them into vertices and opacities. Set and Get work
 * on the values alone; Deform then recomputes each drawable's grid through Apply, so changes show
 * only after it runs. The arrays run parallel to the lists in ModelData and are sized once, in the
 * constructor.
 */
#include "engine/character/ModelPose.h"

#include <algorithm>
#include <cmath>

namespace engine {

// Keeps a reference, so the data must outlive the pose and its lists must keep their size and
// order.
ModelPose::ModelPose(const ModelData& data) : data_(data) {
    for (const ModelParameter& p : data.parameters)
        values_.push_back(p.defaultValue);
    vertices_.resize(data.drawables.size());
    opacity_.assign(data.drawables.size(), 1);
    Deform();
}

int ModelPose::IndexOf(const std::string& id) const {
    for (size_t i = 0; i < data_.parameters.size(); ++i) {
        if (data_.parameters[i].id == id)
            return static_cast<int>(i);
    }
    return -1;
}

void ModelPose::Set(const std::string& id, float value) {
    const int index = IndexOf(id);
    if (index < 0)
        return;
    const ModelParameter& p = data_.parameters[static_cast<size_t>(index)];
    values_[static_cast<size_t>(index)] = std::clamp(value, p.min, p.max);
}

float ModelPose::Get(const std::string& id) const {
    const int index = IndexOf(id);
    return index < 0 ? 0 : values_[static_cast<size_t>(index)];
}

// Get gives 0 for an unknown id, so such an entry adds nothing.
float ModelPose::Weighted(const Weights<float>& weights) const {
    float sum = 0;
    for (const auto& [id, weight] : weights)
        sum += Get(id) * weight;
    return sum;
}

Vector2 ModelPose::Weighted(const Weights<Vector2>& weights) const {
    Vector2 sum;
    for (const auto& [id, weight] : weights)
        sum = sum + weight * Get(id);
    return sum;
}

// A point goes through its own deformer first, then each parent's, as nested transforms do.
Vector2 ModelPose::Apply(int deformer, Vector2 point) const {
    while (deformer >= 0) {
        const ModelDeformer& d = data_.deformers[static_cast<size_t>(deformer)];
        if (d.kind == ModelDeformer::Kind::Rotation) {
            // Turns about the origin first, then shifts. With angle {ParamAngleZ: 1} and offset
            // {ParamBreath: [0, 3]}, values 10 and 0.5 turn the point 10 degrees and lift it 1.5.
            point = d.origin + RotateZ(point - d.origin, Weighted(d.angle)) + Weighted(d.offset);
        } else {
            // Clamping makes a point outside the rect move like the nearest point on its edge.
            const float u = Clamp01((point.x - d.rect.x) / d.rect.width);
            const float v = Clamp01((point.y - d.rect.y) / d.rect.height);
            // The shares sum to 1: the centre takes a quarter of each corner's move. They are
            // fixed before the loop, so the order of the parameters doesn't matter.
            const float w[4] = {(1 - u) * (1 - v), u * (1 - v), (1 - u) * v, u * v};
            for (const auto& [id, moves] : d.corners) {
                const float value = Get(id);
                for (int c = 0; c < 4; ++c)
                    point = point + moves[static_cast<size_t>(c)] * (value * w[c]);
            }
        }
        deformer = d.parent;
    }
    return point;
}

void ModelPose::Deform() {
    for (size_t i = 0; i < data_.drawables.size(); ++i) {
        const ModelDrawable& d = data_.drawables[i];
        std::vector<Vector2>& out = vertices_[i];
        out.clear();
        // Both loops include the end, since cells need a closing edge: 3 columns by 4 rows give 20
        // points.
        for (int row = 0; row <= d.rows; ++row) {
            for (int column = 0; column <= d.columns; ++column) {
                const Vector2 rest{d.rect.x + d.rect.width * static_cast<float>(column) /
                                                  static_cast<float>(d.columns),
                                   d.rect.y + d.rect.height * static_cast<float>(row) /
                                                  static_cast<float>(d.rows)};
                out.push_back(Apply(d.deformer, rest));
            }
        }
        opacity_[i] = 1;
        if (d.opacityParameter) {
            // May be negative: with [0.6, 0.4] a value of 0.45 gives 0.75, so the drawable fades
            // out as the parameter rises. A zero span skips the division and counts as opaque.
            const float span = d.opacityTo - d.opacityFrom;
            opacity_[i] =
                span == 0 ? 1 : Clamp01((Get(*d.opacityParameter) - d.opacityFrom) / span);
            // A range this narrow is a switch: the drawable is there or not, never half.
            if (std::fabs(span) <= kSwitchSpan)
                opacity_[i] = opacity_[i] >= 0.5f ? 1.0f : 0.0f;
        }
    }
}

}  // namespace engine
