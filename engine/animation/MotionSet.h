#pragma once
// An animator's states as an artist writes them in a YAML file: keyframed curves of named
// values, each state looping or handing over to another when it ends.
//
//   default: idle
//   states:
//     - name: idle
//       loop: true
//       curves:
//         ParamBreath: [[0, 0], [1.6, 1], [3.2, 0]]   # [seconds, value] in time order
//     - name: wave
//       next: idle                                      # default: the default state
//       priority: 1    # a Play of a lower priority waits for it to end; default 0
//       curves: {ParamArmR: [[0, 0], [0.4, 30], [1.2, 0]]}
// Between keys a value eases in and out.

#include <string>
#include <vector>

namespace engine {

class LayoutNode;

struct Keyframe {
    float time = 0, value = 0;
};

struct MotionCurve {
    std::string name;
    std::vector<Keyframe> keys;
    float Evaluate(float time) const;
};

struct MotionState {
    std::string name;
    bool loop = false;
    std::string next;  // the state that follows a state that does not loop
    int priority = 0;
    std::vector<MotionCurve> curves;
    float Duration() const;
};

struct MotionSet {
    std::string defaultState;
    std::vector<MotionState> states;

    const MotionState* Find(const std::string& name) const;
    // Throws LayoutError with the file and line of what is wrong.
    static MotionSet Load(const std::string& path);
    static MotionSet Parse(const LayoutNode& root, const std::string& file);
};

}  // namespace engine
