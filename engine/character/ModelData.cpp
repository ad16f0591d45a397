/*
 * Turns a parsed YAML tree into a ModelData, stopping with a LayoutError at the first thing wrong.
 * Parse makes one Reader and feeds it the sections in a fixed order, and the Reader collects the
 * results in its data member. Names are checked against what has been collected so far, so
 * parameters must be read before everything that refers to them, and deformers before drawables.
 */
#include "engine/character/ModelData.h"

#include "engine/core/LayoutNode.h"
#include "engine/core/Resources.h"

namespace engine {

namespace {

class Reader {
  public:
    explicit Reader(std::string file) : file_(std::move(file)) {}

    // Prefixes the file and the node's line, as in "model.yaml:12: missing 'id'". Being noreturn,
    // it lets lookups such as DeformerIndex end on a failure without a return value.
    [[noreturn]] void Fail(const LayoutNode& node, const std::string& message) const {
        throw LayoutError(file_ + ":" + std::to_string(node.Line()) + ": " + message);
    }

    // The error points at the enclosing map, as an absent key has no line of its own.
    const LayoutNode& Need(const LayoutNode& map, const char* key) const {
        const LayoutNode* value = map.Find(key);
        if (!value)
            Fail(map, std::string("missing '") + key + "'");
        return *value;
    }

    float Float(const LayoutNode& node) const {
        auto value = node.As<float>();
        if (!value)
            Fail(node, "expected a number, got " + node.Describe());
        return *value;
    }

    int Int(const LayoutNode& node) const {
        auto value = node.As<int>();
        if (!value)
            Fail(node, "expected a whole number, got " + node.Describe());
        return *value;
    }

    std::string Text(const LayoutNode& node) const {
        if (!node.IsScalar())
            Fail(node, "expected a text, got " + node.Describe());
        return node.Text();
    }

    // The exact count is checked here, so callers such as Vec2 and RectOf can index the result
    // without checks of their own.
    std::vector<float> Floats(const LayoutNode& node, size_t count) const {
        if (!node.IsSequence() || node.Size() != count)
            Fail(node, "expected a list of " + std::to_string(count) + " numbers");
        std::vector<float> values;
        for (const LayoutNode& item : node.Items())
            values.push_back(Float(item));
        return values;
    }

    Vector2 Vec2(const LayoutNode& node) const {
        auto v = Floats(node, 2);
        return {v[0], v[1]};
    }

    Rect RectOf(const LayoutNode& node) const {
        auto v = Floats(node, 4);
        return {v[0], v[1], v[2], v[3]};
    }

    // Reads a map from parameter id to weight, with `value` converting each entry to the weight's
    // type. An absent node gives empty weights, meaning no response to any parameter; an unknown
    // id fails at the map's line.
    template <class V, class F>
    Weights<V> WeightsOf(const LayoutNode* node, F value) const {
        Weights<V> weights;
        if (!node)
            return weights;
        if (!node->IsMap())
            Fail(*node, "expected a map of parameter ids");
        for (const auto& entry : node->Entries()) {
            RequireParameter(*node, entry.key);
            weights[entry.key] = value(entry.value);
        }
        return weights;
    }

    // Catches a misspelt id at load. ModelPose would otherwise read it as 0 and ignore writes to
    // it, so the mistake would show only as a part that doesn't move.
    void RequireParameter(const LayoutNode& where, const std::string& id) const {
        for (const ModelParameter& p : data.parameters) {
            if (p.id == id)
                return;
        }
        Fail(where, "no parameter '" + id + "'");
    }

    // Searches only the deformers read so far, so a parent's index is lower than its child's. That
    // rules out cycles and lets ModelPose::Apply walk up the parents until it reaches -1. Where
    // two share a name, the first is found.
    int DeformerIndex(const LayoutNode& where, const std::string& name) const {
        for (size_t i = 0; i < data.deformers.size(); ++i) {
            if (data.deformers[i].name == name)
                return static_cast<int>(i);
        }
        Fail(where, "no deformer '" + name + "' above this line");
    }

    // Serves deformers and drawables alike: a missing or null parent gives -1, which attaches the
    // item to the model itself.
    int ParentOf(const LayoutNode& map) const {
        const LayoutNode* parent = map.Find("parent");
        if (!parent || parent->IsNull())
            return -1;
        return DeformerIndex(*parent, Text(*parent));
    }

    void ReadParameters(const LayoutNode& list) {
        for (const LayoutNode& item : list.Items()) {
            ModelParameter p;
            p.id = Text(Need(item, "id"));
            p.min = Float(Need(item, "min"));
            p.max = Float(Need(item, "max"));
            // Optional: without it the default stays 0 from ModelParameter.
            if (const LayoutNode* d = item.Find("default"))
                p.defaultValue = Float(*d);
            data.parameters.push_back(p);
        }
    }

    void ReadDeformers(const LayoutNode& list) {
        for (const LayoutNode& item : list.Items()) {
            ModelDeformer d;
            d.name = Text(Need(item, "name"));
            d.parent = ParentOf(item);
            const std::string kind = Text(Need(item, "type"));
            if (kind == "rotation") {
                d.kind = ModelDeformer::Kind::Rotation;
                d.origin = Vec2(Need(item, "origin"));
                d.angle = WeightsOf<float>(item.Find("angle"),
                                           [this](const LayoutNode& n) { return Float(n); });
                d.offset = WeightsOf<Vector2>(item.Find("offset"),
                                              [this](const LayoutNode& n) { return Vec2(n); });
            } else if (kind == "warp") {
                d.kind = ModelDeformer::Kind::Warp;
                d.rect = RectOf(Need(item, "rect"));
                d.corners = WeightsOf<std::vector<Vector2>>(
                    item.Find("corners"), [this](const LayoutNode& n) {
                        // ModelPose::Apply indexes the moves 0 to 3 unchecked, so exactly four are
                        // required, in the order bottom-left, bottom-right, top-left, top-right.
                        if (!n.IsSequence() || n.Size() != 4)
                            Fail(n, "expected four corner moves");
                        std::vector<Vector2> moves;
                        for (const LayoutNode& corner : n.Items())
                            moves.push_back(Vec2(corner));
                        return moves;
                    });
            } else {
                Fail(item, "unknown deformer type '" + kind + "' (rotation or warp)");
            }
            // Added only once complete, so a deformer naming itself as parent is not found and
            // fails.
            data.deformers.push_back(std::move(d));
        }
    }

    void ReadDrawables(const LayoutNode& list) {
        for (const LayoutNode& item : list.Items()) {
            ModelDrawable d;
            d.name = Text(Need(item, "name"));
            d.image = Text(Need(item, "image"));
            d.rect = RectOf(Need(item, "rect"));
            if (const LayoutNode* grid = item.Find("grid")) {
                auto g = Floats(*grid, 2);
                // The cast drops fractions before the check: 3.7 becomes 3 cells, while 0.5
                // becomes 0 and fails. At least one cell is needed because ModelPose::Deform
                // divides by these counts.
                d.columns = static_cast<int>(g[0]);
                d.rows = static_cast<int>(g[1]);
                if (d.columns < 1 || d.rows < 1)
                    Fail(*grid, "a grid has at least one cell each way");
            }
            d.deformer = ParentOf(item);
            if (const LayoutNode* opacity = item.Find("opacity")) {
                // A drawable fades with a single parameter, hence exactly one entry. For
                // {ParamEyeOpen: [0.4, 0.6]} the drawable is clear at 0.4 and opaque at 0.6.
                if (!opacity->IsMap() || opacity->Size() != 1)
                    Fail(*opacity, "expected {parameter: [clear, opaque]}");
                const auto& entry = opacity->Entries()[0];
                RequireParameter(*opacity, entry.key);
                auto range = Floats(entry.value, 2);
                d.opacityParameter = entry.key;
                d.opacityFrom = range[0];
                d.opacityTo = range[1];
            }
            data.drawables.push_back(std::move(d));
        }
    }

    // Returns its list instead of storing it, because the lookAt and gaze sections share this
    // format and go to different members.
    std::vector<LookAtBinding> ReadLookAt(const LayoutNode& list) {
        std::vector<LookAtBinding> bindings;
        for (const LayoutNode& item : list.Items()) {
            LookAtBinding b;
            b.parameter = Text(Need(item, "parameter"));
            RequireParameter(item, b.parameter);
            const std::string axis = Text(Need(item, "axis"));
            if (axis != "x" && axis != "y")
                Fail(item, "axis is x or y");
            b.vertical = axis == "y";
            b.scale = Float(Need(item, "scale"));
            bindings.push_back(b);
        }
        return bindings;
    }

    void ReadPendulums(const LayoutNode& list) {
        for (const LayoutNode& item : list.Items()) {
            PendulumRig p;
            p.output = Text(Need(item, "output"));
            RequireParameter(item, p.output);
            p.inputs = WeightsOf<float>(item.Find("inputs"),
                                        [this](const LayoutNode& n) { return Float(n); });
            // Each missing setting keeps its PendulumRig default: length 1, damping 2, scale 10.
            if (const LayoutNode* n = item.Find("length"))
                p.length = Float(*n);
            if (const LayoutNode* n = item.Find("damping"))
                p.damping = Float(*n);
            if (const LayoutNode* n = item.Find("scale"))
                p.scale = Float(*n);
            // Checked after the optional read, so it covers whichever length is in effect.
            if (p.length <= 0)
                Fail(item, "a pendulum's length is above zero");
            data.pendulums.push_back(std::move(p));
        }
    }

    // Public so that Parse can fill in the simple fields and take the result; the name lookups
    // above read it while it grows.
    ModelData data;

  private:
    std::string file_;
};

// Gives null for an absent section, which Parse then skips, leaving that part of the model empty.
// A section that is present but not a list is an error.
const LayoutNode* ListOf(const Reader& reader, const LayoutNode& root, const char* key) {
    const LayoutNode* list = root.Find(key);
    if (list && !list->IsSequence())
        reader.Fail(*list, std::string("'") + key + "' is a list");
    return list;
}

}  // namespace

ModelData ModelData::Load(const std::string& path) {
    // The extension is only for error messages; LoadText gets the path without it.
    const std::string file = path + ".yaml";
    return Parse(LayoutNode::Parse(Resources::LoadText(path), file), file);
}

ModelData ModelData::Parse(const LayoutNode& root, const std::string& file) {
    Reader reader(file);
    if (!root.IsMap())
        reader.Fail(root, "a model file is a map");
    // Sections are fetched by key, so their order in the file is free, but the order of these
    // reads is not: moving drawables above deformers would make every named parent fail.
    if (auto* list = ListOf(reader, root, "parameters"))
        reader.ReadParameters(*list);
    if (auto* list = ListOf(reader, root, "deformers"))
        reader.ReadDeformers(*list);
    if (auto* list = ListOf(reader, root, "drawables"))
        reader.ReadDrawables(*list);
    if (auto* list = ListOf(reader, root, "lookAt"))
        reader.data.lookAt = reader.ReadLookAt(*list);
    if (const LayoutNode* speed = root.Find("lookAtSpeed"))
        reader.data.lookAtSpeed = reader.Float(*speed);
    if (auto* list = ListOf(reader, root, "gaze"))
        reader.data.gaze = reader.ReadLookAt(*list);
    if (auto* list = ListOf(reader, root, "pendulums"))
        reader.ReadPendulums(*list);
    // The explicit move is needed: a member of a local object is not moved implicitly on return,
    // so the lists would be copied.
    return std::move(reader.data);
}

}  // namespace engine
