#pragma once
// A character model as an artist describes it in a YAML file: parameters, deformers and
// drawables. Art coordinates are pixels with y up, the model's origin at (0, 0).
//
//   parameters: [{id: ParamAngleX, min: -30, max: 30, default: 0}]
//   deformers:
//     - {name: Head, type: rotation, parent: Body, origin: [0, 620],
//        angle: {ParamAngleZ: 1}, offset: {ParamBreath: [0, 3]}}
//     - {name: Face, type: warp, parent: Head, rect: [-120, 560, 240, 260],
//        corners: {ParamAngleX: [[bl], [br], [tl], [tr]]}}   # displacement per unit
//   drawables:
//     - {name: ArtMesh72, image: Image/miko/sleeve_left, rect: [x, y, w, h],
//        grid: [3, 4], parent: ArmL, opacity: {ParamEyeOpen: [0.4, 0.6]}}
//   lookAt: [{parameter: ParamAngleX, axis: x, scale: 30}], lookAtSpeed: 6
//   gaze: [{parameter: ParamEyeBallX, axis: x, scale: 1}]   # over the motions, see Gaze.h
//   pendulums: [{output: ParamHairSwing, inputs: {ParamAngleX: 0.5}, length: 1.2,
//                damping: 2, scale: 20}]
// Drawables are drawn in file order, the first at the back.

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class LayoutNode;

struct ModelParameter {
    std::string id;
    float min = -1, max = 1, defaultValue = 0;
};

// A linear response to parameters: the sum of value times weight.
template <class V>
using Weights = std::map<std::string, V>;

struct ModelDeformer {
    enum class Kind { Rotation, Warp };
    std::string name;
    Kind kind = Kind::Rotation;
    int parent = -1;  // index, or -1 for the model itself
    // Rotation: degrees and offset per parameter unit about `origin`.
    Vector2 origin;
    Weights<float> angle;
    Weights<Vector2> offset;
    // Warp: a bilinear lattice over `rect`; corners bottom-left, bottom-right, top-left,
    // top-right, each moved per parameter unit.
    Rect rect;
    Weights<std::vector<Vector2>> corners;
};

struct ModelDrawable {
    std::string name;
    std::string image;  // resource path of the picture
    Rect rect;          // where the picture lies, art pixels
    int columns = 1, rows = 1;
    int deformer = -1;
    std::optional<std::string> opacityParameter;
    float opacityFrom = 0, opacityTo = 1;  // the parameter's range from clear to opaque
};

struct LookAtBinding {
    std::string parameter;
    bool vertical = false;  // follows the target's y, else its x
    float scale = 1;
};

struct PendulumRig {
    std::string output;
    Weights<float> inputs;  // the pivot's sideways position, per parameter unit
    float length = 1;
    float damping = 2;
    float scale = 10;  // output units per radian
};

struct ModelData {
    std::vector<ModelParameter> parameters;
    std::vector<ModelDeformer> deformers;
    std::vector<ModelDrawable> drawables;
    std::vector<LookAtBinding> lookAt;
    float lookAtSpeed = 6;
    std::vector<LookAtBinding> gaze;
    std::vector<PendulumRig> pendulums;

    // Reads the resource at `path` ("Character/miko/model"); throws LayoutError with the
    // file and line of what is wrong, including names that refer to nothing.
    static ModelData Load(const std::string& path);
    static ModelData Parse(const LayoutNode& root, const std::string& file);
};

}  // namespace engine
