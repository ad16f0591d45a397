#include "engine/core/LayoutLoader.h"

#include <yaml-cpp/yaml.h>

#include <map>
#include <mutex>
#include <set>

#include "engine/core/Engine.h"
#include "engine/core/LayoutFields.h"
#include "engine/core/Resources.h"

namespace engine {
namespace {

const std::set<std::string, std::less<>> kObjectKeys{"name",     "tag",   "active", "position",
                                                     "rotation", "scale", "rect",   "components",
                                                     "children", "prefab"};
const std::set<std::string, std::less<>> kRectKeys{"anchorMin", "anchorMax", "pivot", "pos",
                                                   "size"};

YAML::Node ParseYaml(const std::string& text, const std::string& file) {
    try {
        return YAML::Load(text);
    } catch (const YAML::Exception& e) {
        throw LayoutError(file + ":" + std::to_string(e.mark.line + 1) + ": " + e.msg);
    }
}

GameObject* FindByPath(const std::vector<std::shared_ptr<GameObject>>& roots,
                       const std::string& path) {
    size_t slash = path.find('/');
    std::string head = path.substr(0, slash);
    for (auto& root : roots) {
        if (root->Name() != head)
            continue;
        if (slash == std::string::npos)
            return root.get();
        if (GameObject* found = root->FindChild(path.substr(slash + 1)))
            return found;
    }
    return nullptr;
}

}  // namespace

void LoadContext::ResolveLater(std::string path, Resolver resolver) {
    pending_.push_back({std::move(path), objectPath_, component_, field_, std::move(resolver)});
}

void LoadContext::Fail(const std::string& message) const {
    std::string where = file_;
    if (line_ > 0)
        where += ":" + std::to_string(line_);
    if (!objectPath_.empty())
        where += ": object '" + objectPath_ + "'";
    if (!component_.empty())
        where += ": component '" + component_ + "'";
    if (!field_.empty())
        where += ": field '" + field_ + "'";
    throw LayoutError(where + ": " + message);
}

void FieldCodec<Vector2>::Decode(const YAML::Node& node, Vector2& out, LoadContext& ctx) {
    if (!node.IsSequence() || node.size() != 2)
        ctx.Fail("expected [x, y]");
    FieldCodec<float>::Decode(node[0], out.x, ctx);
    FieldCodec<float>::Decode(node[1], out.y, ctx);
}

void FieldCodec<Vector3>::Decode(const YAML::Node& node, Vector3& out, LoadContext& ctx) {
    if (!node.IsSequence() || node.size() < 2 || node.size() > 3)
        ctx.Fail("expected [x, y, z]");
    FieldCodec<float>::Decode(node[0], out.x, ctx);
    FieldCodec<float>::Decode(node[1], out.y, ctx);
    out.z = 0;
    if (node.size() == 3)
        FieldCodec<float>::Decode(node[2], out.z, ctx);
}

// [r, g, b] or [r, g, b, a] in 0..1, or "#RRGGBB" / "#RRGGBBAA".
void FieldCodec<Color>::Decode(const YAML::Node& node, Color& out, LoadContext& ctx) {
    if (node.IsScalar()) {
        std::string hex = node.as<std::string>();
        bool ok = hex.size() == 7 || hex.size() == 9;
        ok = ok && hex[0] == '#' &&
             hex.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos;
        if (!ok)
            ctx.Fail("expected a colour like #RRGGBB, got '" + hex + "'");
        auto channel = [&](size_t at) {
            return std::stoi(hex.substr(at, 2), nullptr, 16) / 255.0f;
        };
        out = {channel(1), channel(3), channel(5), hex.size() == 9 ? channel(7) : 1.0f};
        return;
    }
    if (!node.IsSequence() || node.size() < 3 || node.size() > 4)
        ctx.Fail("expected [r, g, b, a]");
    FieldCodec<float>::Decode(node[0], out.r, ctx);
    FieldCodec<float>::Decode(node[1], out.g, ctx);
    FieldCodec<float>::Decode(node[2], out.b, ctx);
    out.a = 1;
    if (node.size() == 4)
        FieldCodec<float>::Decode(node[3], out.a, ctx);
}

template <class F>
void LayoutLoader::Building(LoadContext& ctx, F&& build) {
    try {
        build();
    } catch (...) {
        for (auto& object : ctx.built_)
            object->DiscardUnplaced();
        throw;
    }
}

void FieldCodec<PersistentCall>::Decode(const YAML::Node& node, PersistentCall& out,
                                        LoadContext& ctx) {
    if (!node.IsMap() || !node["object"] || !node["call"]) {
        ctx.Fail("a call needs 'object' and 'call' (Component.Type.Method)");
    }
    std::string path = node["object"].as<std::string>();
    std::string call = node["call"].as<std::string>();
    size_t dot = call.rfind('.');
    if (dot == std::string::npos)
        ctx.Fail("call '" + call + "' names no component");
    std::string type = call.substr(0, dot), method = call.substr(dot + 1);
    const ComponentRegistry::Entry* entry = ComponentRegistry::Find(type);
    if (!entry)
        ctx.Fail("call '" + call + "': unknown component " + type);
    auto found = entry->methods.find(method);
    if (found == entry->methods.end())
        ctx.Fail("call '" + call + "': " + type + " has no " + method);
    out.method = found->second;
    ctx.ResolveLater(path, [&out, path, type](GameObject& target, LoadContext& later) {
        for (auto& component : target.Components()) {
            if (ComponentRegistry::NameOf(*component) == type) {
                out.target = Ref<Component>(component);
                return;
            }
        }
        later.Fail("object '" + path + "' has no " + type);
    });
}

std::string LayoutLoader::ScenePath(const std::string& sceneName) {
    return "Scenes/" + sceneName + ".yaml";
}

bool LayoutLoader::SceneExists(const std::string& sceneName) {
    return Resources::Find("Scenes/" + sceneName, {".yaml"}).has_value();
}

// Parsing is most of a load's cost, so each scene file is parsed once per run.
void LayoutLoader::LoadScene(const std::string& sceneName, Scene& scene) {
    static std::map<std::string, YAML::Node> parsed;
    auto file = Resources::Find("Scenes/" + sceneName, {".yaml"});
    if (!file)
        throw LayoutError("scene '" + sceneName + "': no layout " + ScenePath(sceneName));
    std::string path = file->string();
    auto cached = parsed.find(path);
    if (cached == parsed.end()) {
        cached = parsed.emplace(path, ParseYaml(Resources::ReadFile(*file), path)).first;
    }
    BuildScene(cached->second, path, scene);
}

void LayoutLoader::LoadSceneText(const std::string& yaml, const std::string& file, Scene& scene) {
    BuildScene(ParseYaml(yaml, file), file, scene);
}

void LayoutLoader::BuildScene(const YAML::Node& doc, const std::string& file, Scene& scene) {
    LoadContext ctx(file);
    YAML::Node objects = doc["objects"];
    if (!objects || !objects.IsSequence())
        ctx.Fail("a scene layout needs an 'objects' list");
    Building(ctx, [&] {
        for (const YAML::Node& node : objects)
            ctx.roots_.push_back(BuildObject(node, ctx, ""));
        ResolveAll(ctx);
    });
    for (auto& root : ctx.roots_)
        scene.AddRoot(root);
}

std::shared_ptr<Prefab> LayoutLoader::PrefabFromText(const std::string& yaml,
                                                     const std::string& name) {
    YAML::Node doc = ParseYaml(yaml, name);
    if (!doc["object"] || !doc["object"].IsMap()) {
        throw LayoutError(name + ": a template layout needs one 'object'");
    }
    return std::make_shared<Prefab>(name, name, std::make_shared<YAML::Node>(doc["object"]));
}

std::shared_ptr<Prefab> LayoutLoader::LoadPrefab(const std::string& path) {
    static std::mutex mutex;
    static std::map<std::string, std::shared_ptr<Prefab>> cache;
    std::lock_guard lock(mutex);
    if (auto cached = cache.find(path); cached != cache.end())
        return cached->second;
    auto file = Resources::Find(path, {".yaml"});
    if (!file)
        throw LayoutError("template '" + path + "' not found (" + path + ".yaml)");
    auto prefab = PrefabFromText(Resources::ReadFile(*file), file->string());
    prefab->path_ = path;
    cache[path] = prefab;
    return prefab;
}

GameObject& LayoutLoader::Instantiate(const Prefab& prefab, GameObject* parent,
                                      bool worldPositionStays) {
    LoadContext ctx(prefab.file_);
    std::shared_ptr<GameObject> root;
    Building(ctx, [&] {
        root = BuildObject(*prefab.root_, ctx, "");
        ctx.roots_.push_back(root);
        ResolveAll(ctx);
    });
    if (parent) {
        root->SetParent(parent, worldPositionStays);
    } else {
        Engine::Current().ActiveScene().AddRoot(root);
    }
    return *root;
}

std::shared_ptr<GameObject> LayoutLoader::BuildObject(const YAML::Node& node, LoadContext& ctx,
                                                      const std::string& parentPath) {
    ctx.line_ = node.Mark().line + 1;
    ctx.component_.clear();
    ctx.field_.clear();
    if (!node.IsMap())
        ctx.Fail("an object must be a map");
    for (const auto& key : node) {
        std::string name = key.first.as<std::string>();
        if (!kObjectKeys.contains(name))
            ctx.Fail("unknown object key '" + name + "'");
    }

    std::shared_ptr<GameObject> object;
    if (node["prefab"]) {
        std::string path = node["prefab"].as<std::string>();
        std::shared_ptr<Prefab> prefab;
        try {
            prefab = LoadPrefab(path);
        } catch (const LayoutError& e) {
            ctx.Fail(e.what());
        }
        LoadContext inner(prefab->file_);
        Building(inner, [&] {
            object = BuildObject(*prefab->root_, inner, "");
            inner.roots_.push_back(object);
            ResolveAll(inner);
        });
        ctx.built_.push_back(object);
    } else {
        if (!node["name"])
            ctx.Fail("an object needs a name");
        object = GameObject::Create(node["name"].as<std::string>());
        ctx.built_.push_back(object);
    }
    if (node["name"])
        object->SetName(node["name"].as<std::string>());
    std::string path = parentPath.empty() ? object->Name() : parentPath + "/" + object->Name();
    ctx.objectPath_ = path;
    if (node["tag"])
        object->SetTag(node["tag"].as<std::string>());
    if (node["active"]) {
        bool active = true;
        FieldCodec<bool>::Decode(node["active"], active, ctx);
        object->SetActive(active);
    }
    ApplyPlacement(node, *object, ctx);
    if (node["components"])
        AddComponents(node["components"], *object, ctx);
    if (const YAML::Node& children = node["children"]) {
        if (!children.IsSequence())
            ctx.Fail("'children' must be a list");
        for (const YAML::Node& childNode : children) {
            auto child = BuildObject(childNode, ctx, path);
            child->SetParent(object.get(), false);
            ctx.objectPath_ = path;
        }
    }
    return object;
}

void LayoutLoader::ApplyPlacement(const YAML::Node& node, GameObject& object, LoadContext& ctx) {
    if (node["position"]) {
        Vector3 p;
        FieldCodec<Vector3>::Decode(node["position"], p, ctx);
        object.SetLocalPosition(p);
    }
    if (node["rotation"]) {
        float degrees = 0;
        FieldCodec<float>::Decode(node["rotation"], degrees, ctx);
        object.SetLocalRotation(degrees);
    }
    if (node["scale"]) {
        Vector3 s{1, 1, 1};
        FieldCodec<Vector3>::Decode(node["scale"], s, ctx);
        if (node["scale"].size() == 2)
            s.z = 1;
        object.SetLocalScale(s);
    }
    if (const YAML::Node& rect = node["rect"]) {
        if (!rect.IsMap())
            ctx.Fail("'rect' must be a map");
        RectLayout& layout = object.Layout();
        for (const auto& key : rect) {
            std::string name = key.first.as<std::string>();
            if (!kRectKeys.contains(name))
                ctx.Fail("unknown rect key '" + name + "'");
        }
        if (rect["anchorMin"])
            FieldCodec<Vector2>::Decode(rect["anchorMin"], layout.anchorMin, ctx);
        if (rect["anchorMax"])
            FieldCodec<Vector2>::Decode(rect["anchorMax"], layout.anchorMax, ctx);
        if (rect["pivot"])
            FieldCodec<Vector2>::Decode(rect["pivot"], layout.pivot, ctx);
        if (rect["pos"])
            FieldCodec<Vector2>::Decode(rect["pos"], layout.anchoredPosition, ctx);
        if (rect["size"])
            FieldCodec<Vector2>::Decode(rect["size"], layout.sizeDelta, ctx);
    }
}

void LayoutLoader::AddComponents(const YAML::Node& list, GameObject& object, LoadContext& ctx) {
    if (!list.IsSequence())
        ctx.Fail("'components' must be a list");
    for (const YAML::Node& item : list) {
        ctx.line_ = item.Mark().line + 1;
        if (!item.IsMap() || !item["type"])
            ctx.Fail("a component needs a 'type'");
        std::string type = item["type"].as<std::string>();
        ctx.component_ = type;
        const ComponentRegistry::Entry* entry = ComponentRegistry::Find(type);
        if (!entry)
            ctx.Fail("unknown component");
        std::shared_ptr<Component> component = entry->make();
        for (const auto& field : item) {
            std::string name = field.first.as<std::string>();
            if (name == "type")
                continue;
            ctx.field_ = name;
            ctx.line_ = field.second.Mark().line + 1;
            if (name == "enabled") {
                bool enabled = true;
                FieldCodec<bool>::Decode(field.second, enabled, ctx);
                component->SetEnabled(enabled);
                continue;
            }
            auto setter = entry->fields.find(name);
            if (setter == entry->fields.end())
                ctx.Fail("unknown field");
            setter->second(*component, field.second, ctx);
        }
        ctx.field_.clear();
        object.Attach(std::move(component));
    }
    ctx.component_.clear();
}

void LayoutLoader::ResolveAll(LoadContext& ctx) {
    for (auto& pending : ctx.pending_) {
        ctx.objectPath_ = pending.objectPath;
        ctx.component_ = pending.component;
        ctx.field_ = pending.field;
        ctx.line_ = 0;
        GameObject* target = FindByPath(ctx.roots_, pending.path);
        if (!target)
            ctx.Fail("no object at path '" + pending.path + "'");
        pending.resolve(*target, ctx);
    }
    ctx.pending_.clear();
}

}  // namespace engine
