/*
 * Turns a parsed YAML tree into a set of states and samples their curves by time. Loading runs
 * from Load through Parse to ReadCurve and Number, and what these refuse leaves through Fail as a
 * LayoutError with file and line. Evaluate and Duration make no checks of their own: they rely on
 * ReadCurve having refused empty curves and keys out of time order.
 */
#include "engine/animation/MotionSet.h"

#include <algorithm>

#include "engine/core/LayoutNode.h"
#include "engine/core/Resources.h"

namespace engine {

namespace {

[[noreturn]] void Fail(const std::string& file, const LayoutNode& node, const std::string& what) {
    throw LayoutError(file + ":" + std::to_string(node.Line()) + ": " + what);
}

float Number(const std::string& file, const LayoutNode& node) {
    auto value = node.As<float>();
    if (!value)
        Fail(file, node, "expected a number, got " + node.Describe());
    return *value;
}

MotionCurve ReadCurve(const std::string& file, const std::string& name, const LayoutNode& node) {
    if (!node.IsSequence() || node.Size() == 0)
        Fail(file, node, "a curve is a list of [seconds, value] keys");
    MotionCurve curve{name, {}};
    for (const LayoutNode& key : node.Items()) {
        if (!key.IsSequence() || key.Size() != 2)
            Fail(file, key, "a key is [seconds, value]");
        Keyframe k{Number(file, key[0]), Number(file, key[1])};
        // Equal times pass, which lets a curve jump: with keys [0, 0], [1, 0], [1, 5], [2, 5] the
        // value is 0 just before second 1 and 5 from there on.
        if (!curve.keys.empty() && k.time < curve.keys.back().time)
            Fail(file, key, "keys go in time order");
        curve.keys.push_back(k);
    }
    return curve;
}

}  // namespace

float MotionCurve::Evaluate(float time) const {
    if (time <= keys.front().time)
        return keys.front().value;
    if (time >= keys.back().time)
        return keys.back().value;
    // The early returns leave time strictly between the first and last key, so a later key exists
    // and has one before it. Taking the first strictly later key also keeps b.time - a.time above
    // zero where keys share a time.
    auto after = std::upper_bound(keys.begin(), keys.end(), time,
                                  [](float t, const Keyframe& k) { return t < k.time; });
    const Keyframe& b = *after;
    const Keyframe& a = *(after - 1);
    const float t = (time - a.time) / (b.time - a.time);
    // Smoothstep, flat at both keys. Between [0, 0] and [0.4, 30], time 0.1 gives t = 0.25, eased
    // = 0.15625 and a value of 4.6875.
    const float eased = t * t * (3 - 2 * t);
    return a.value + (b.value - a.value) * eased;
}

float MotionState::Duration() const {
    // A state without curves lasts 0 seconds.
    float duration = 0;
    for (const MotionCurve& curve : curves)
        duration = std::max(duration, curve.keys.back().time);
    return duration;
}

const MotionState* MotionSet::Find(const std::string& name) const {
    // The first of several states with one name wins. The pointer aims into the states vector, so
    // it holds only while that vector is neither changed nor destroyed.
    for (const MotionState& state : states) {
        if (state.name == name)
            return &state;
    }
    return nullptr;
}

MotionSet MotionSet::Load(const std::string& path) {
    const std::string file = path + ".yaml";
    return Parse(LayoutNode::Parse(Resources::LoadText(path), file), file);
}

MotionSet MotionSet::Parse(const LayoutNode& root, const std::string& file) {
    const LayoutNode* states = root.Find("states");
    if (!root.IsMap() || !states || !states->IsSequence())
        Fail(file, root, "a motion file is a map with a list of 'states'");
    MotionSet set;
    for (const LayoutNode& item : states->Items()) {
        MotionState state;
        const LayoutNode* name = item.Find("name");
        if (!name || !name->IsScalar())
            Fail(file, item, "a state needs a name");
        state.name = name->Text();
        if (const LayoutNode* loop = item.Find("loop"))
            state.loop = loop->As<bool>().value_or(false);
        if (const LayoutNode* next = item.Find("next"))
            state.next = next->Text();
        if (const LayoutNode* priority = item.Find("priority"))
            state.priority = priority->As<int>().value_or(0);
        if (const LayoutNode* curves = item.Find("curves")) {
            if (!curves->IsMap())
                Fail(file, *curves, "curves map value names to keys");
            for (const auto& entry : curves->Entries())
                state.curves.push_back(ReadCurve(file, entry.key, entry.value));
        }
        set.states.push_back(std::move(state));
    }
    if (set.states.empty())
        Fail(file, root, "no states");
    const LayoutNode* fallback = root.Find("default");
    set.defaultState = fallback ? fallback->Text() : set.states.front().name;
    // Runs once all states are read, so a state may hand over to one further down the file.
    for (MotionState& state : set.states) {
        if (state.next.empty())
            state.next = set.defaultState;
        if (!set.Find(state.next))
            Fail(file, root,
                 "state '" + state.name + "' hands over to no state '" + state.next + "'");
    }
    return set;
}

}  // namespace engine
