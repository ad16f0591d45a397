// libFuzzer target for the layout reader, which reads every scene, template and script:
// whatever the bytes, a text reads into a tree whose scalars convert or decline to, and
// loads into a scene or fails with LayoutError naming where.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/EnumNames.h"
#include "engine/core/LayoutFields.h"
#include "engine/core/LayoutLoader.h"
#include "engine/core/LayoutNode.h"
#include "engine/core/Scene.h"

namespace {

using engine::LayoutNode;

enum class Facing { Left, Right };

}  // namespace

template <>
struct engine::EnumNames<Facing> {
    static constexpr std::array<std::string_view, 2> kNames{"Left", "Right"};
};

namespace {

// A component with a field of every kind a layout decodes.
class Sampler : public engine::Component {
  public:
    std::string text;
    int whole = 0;
    float real = 0;
    bool flag = false;
    engine::Vector2 point;
    engine::Vector3 place;
    engine::Color tint;
    Facing facing = Facing::Left;
    engine::Ref<engine::GameObject> target;
    std::vector<int> numbers;
    std::vector<engine::Vector2> points;
    engine::PersistentCall call;
    void Poke() {}

    static void Fields(engine::FieldList<Sampler>& fields) {
        fields.Add("text", &Sampler::text)
            .Add("whole", &Sampler::whole)
            .Add("real", &Sampler::real)
            .Add("flag", &Sampler::flag)
            .Add("point", &Sampler::point)
            .Add("place", &Sampler::place)
            .Add("tint", &Sampler::tint)
            .Add("facing", &Sampler::facing)
            .Add("target", &Sampler::target)
            .Add("numbers", &Sampler::numbers)
            .Add("points", &Sampler::points)
            .Add("call", &Sampler::call)
            .Method("Poke", &Sampler::Poke);
    }
};

// Every node of the tree, without recursion: a deep input must not need a deep stack here.
void ReadEveryScalar(const LayoutNode& root) {
    std::vector<const LayoutNode*> open{&root};
    while (!open.empty()) {
        const LayoutNode& node = *open.back();
        open.pop_back();
        (void)node.Describe();
        (void)node.As<bool>();
        (void)node.As<int8_t>();
        (void)node.As<int>();
        (void)node.As<uint64_t>();
        (void)node.As<float>();
        (void)node.As<double>();
        (void)node.As<std::string>();
        for (const LayoutNode& item : node.Items())
            open.push_back(&item);
        for (const LayoutNode::Entry& entry : node.Entries()) {
            // Keys are unique, so each finds its own value.
            if (node.Find(entry.key) != &entry.value)
                std::abort();
            open.push_back(&entry.value);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool registered = [] {
        engine::ComponentRegistry::Register<Sampler>("Fuzz.Sampler");
        return true;
    }();
    (void)registered;
    const std::string text(reinterpret_cast<const char*>(data), size);
    try {
        ReadEveryScalar(LayoutNode::Parse(text, "fuzz.yaml"));
    } catch (const engine::LayoutError&) {
    }
    try {
        engine::Scene scene("Fuzz");
        engine::LayoutLoader::LoadSceneText(text, "fuzz.yaml", scene);
    } catch (const engine::LayoutError&) {
    }
    return 0;
}
