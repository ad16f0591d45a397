/*
 * Turns YAML layout text into live object trees in two passes. BuildObject walks a node tree,
 * creating objects, decoding component fields and queueing references in a LoadContext; ResolveAll
 * then binds the queue once the file's whole tree exists. The finished root goes to a scene or a
 * parent only after that, so a layout that fails to load throws LayoutError without placing part
 * of itself. The LoadContext also carries the current object, component, field and line, which the
 * build steps must keep up to date because Fail builds its message from them. Parsed scene files
 * and templates are cached, while the objects are built anew on each load.
 */
#include "engine/core/LayoutLoader.h"

#include <map>
#include <mutex>
#include <set>

#include "engine/core/Engine.h"
#include "engine/core/LayoutFields.h"
#include "engine/core/Resources.h"

namespace engine {
namespace {

// Keys BuildObject accepts. A new key has to be listed here as well as read there, otherwise
// layouts that use it fail as having an unknown key.
const std::set<std::string, std::less<>> kObjectKeys{"name",     "tag",   "active", "position",
                                                     "rotation", "scale", "rect",   "components",
                                                     "children", "prefab"};
const std::set<std::string, std::less<>> kRectKeys{"anchorMin", "anchorMax", "pivot", "pos",
                                                   "size"};

// Goes through the string codec, so a node that isn't text fails with the place currently held in
// `ctx`.
std::string TextOf(const LayoutNode& node, LoadContext& ctx) {
    std::string text;
    FieldCodec<std::string>::Decode(node, text, ctx);
    return text;
}

}  // namespace

// Saves the current object, component and field with the resolver. By the time it runs, the
// context has moved on to other objects, and a bad reference must still be reported where it was
// written.
void LoadContext::ResolveLater(std::string path, Resolver resolver) {
    pending_.push_back({std::move(path), objectPath_, component_, field_, std::move(resolver)});
}

// Joins the parts that are set, giving for instance "a.yaml:12: object 'Canvas/Panel': component
// 'Base.Init': field 'VersionText': message". Empty parts and a line of 0 are left out. It never
// returns, so callers may use the checked value straight after the call.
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

void FieldCodec<Vector2>::Decode(const LayoutNode& node, Vector2& out, LoadContext& ctx) {
    if (!node.IsSequence() || node.Size() != 2)
        ctx.Fail("expected [x, y]");
    FieldCodec<float>::Decode(node[0], out.x, ctx);
    FieldCodec<float>::Decode(node[1], out.y, ctx);
}

void FieldCodec<Vector3>::Decode(const LayoutNode& node, Vector3& out, LoadContext& ctx) {
    if (!node.IsSequence() || node.Size() < 2 || node.Size() > 3)
        ctx.Fail("expected [x, y, z]");
    FieldCodec<float>::Decode(node[0], out.x, ctx);
    FieldCodec<float>::Decode(node[1], out.y, ctx);
    // Two numbers are enough for a flat position: [3, 4] gives (3, 4, 0).
    out.z = 0;
    if (node.Size() == 3)
        FieldCodec<float>::Decode(node[2], out.z, ctx);
}

// [r, g, b] or [r, g, b, a] in 0..1, or "#RRGGBB" / "#RRGGBBAA".
void FieldCodec<Color>::Decode(const LayoutNode& node, Color& out, LoadContext& ctx) {
    if (node.IsScalar()) {
        const std::string& hex = node.Text();
        bool ok = hex.size() == 7 || hex.size() == 9;
        // The length is tested first, so hex[0] exists, and the digit check from index 1 keeps
        // std::stoi from meeting text it would throw on with something other than a LayoutError.
        ok = ok && hex[0] == '#' &&
             hex.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos;
        if (!ok)
            ctx.Fail("expected a colour like #RRGGBB, got '" + hex + "'");
        auto channel = [&](size_t at) {
            return std::stoi(hex.substr(at, 2), nullptr, 16) / 255.0f;
        };
        // "#FF8000" reads "FF", "80" and "00" at 1, 3 and 5, giving 1, 128/255 (about 0.502) and
        // 0. With 7 characters there is no alpha pair, so alpha is 1.
        out = {channel(1), channel(3), channel(5), hex.size() == 9 ? channel(7) : 1.0f};
        return;
    }
    if (!node.IsSequence() || node.Size() < 3 || node.Size() > 4)
        ctx.Fail("expected [r, g, b, a]");
    FieldCodec<float>::Decode(node[0], out.r, ctx);
    FieldCodec<float>::Decode(node[1], out.g, ctx);
    FieldCodec<float>::Decode(node[2], out.b, ctx);
    out.a = 1;
    if (node.Size() == 4)
        FieldCodec<float>::Decode(node[3], out.a, ctx);
}

// The match is exact, including case. The enum codec casts the returned index straight to the
// enum, so `names` must follow the enum's values in order, starting at 0. A list or map node falls
// through to the failure, which lists the choices.
size_t DecodeEnumIndex(const LayoutNode& node, std::span<const std::string_view> names,
                       LoadContext& ctx) {
    if (node.IsScalar()) {
        for (size_t i = 0; i < names.size(); ++i) {
            if (names[i] == node.Text())
                return i;
        }
    }
    std::string choices;
    for (std::string_view name : names)
        choices += (choices.empty() ? "" : ", ") + std::string(name);
    ctx.Fail("expected one of " + choices + ", got " + node.Describe());
}

void FieldCodec<std::shared_ptr<Prefab>>::Decode(const LayoutNode& node,
                                                 std::shared_ptr<Prefab>& out, LoadContext& ctx) {
    std::string path;
    FieldCodec<std::string>::Decode(node, path, ctx);
    // The template is fetched at once instead of queued, since it isn't an object of this file.
    // Rethrowing through Fail puts the field that names the template in front of the template's
    // own error. Loading only parses it; its components and fields are checked when a copy is
    // built.
    try {
        out = LayoutLoader::LoadPrefab(path);
    } catch (const LayoutError& error) {
        ctx.Fail(error.what());
    }
}

void FieldCodec<PersistentCall>::Decode(const LayoutNode& node, PersistentCall& out,
                                        LoadContext& ctx) {
    const LayoutNode* object = node.Find("object");
    const LayoutNode* called = node.Find("call");
    if (!object || !called)
        ctx.Fail("a call needs 'object' and 'call' (Component.Type.Method)");
    std::string path = TextOf(*object, ctx);
    std::string call = TextOf(*called, ctx);
    // The last dot splits the call because registered type names contain dots themselves:
    // "Manager.DialogManager.CloseErrorDiaLog" gives type "Manager.DialogManager" and method
    // "CloseErrorDiaLog".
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
    // Type and method are checked without the target, so a misspelt call fails in the first pass.
    // `instance` stays empty for a type without its own Instance(), and Invoke then has no
    // fallback.
    out.method = found->second;
    out.instance = entry->instance;
    // `out` is captured by reference and written in the second pass, so it must not move before
    // then. The list codec sizes its vector before decoding the elements for that reason.
    ctx.ResolveLater(path, [&out, path, type](GameObject& target, LoadContext& later) {
        // Compares registered names, so the first component registered under exactly `type` is
        // taken.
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
    static std::map<std::string, LayoutNode> parsed;
    auto file = Resources::Find("Scenes/" + sceneName, {".yaml"});
    if (!file)
        throw LayoutError("scene '" + sceneName + "': no layout " + ScenePath(sceneName));
    std::string path = file->string();
    auto cached = parsed.find(path);
    if (cached == parsed.end()) {
        // Parse runs before anything is inserted, so a file that fails to parse leaves no entry
        // and is read again on the next attempt.
        cached = parsed.emplace(path, LayoutNode::Parse(Resources::ReadFile(*file), path)).first;
    }
    BuildScene(cached->second, path, scene);
}

// Parses on every call and leaves the scene cache alone; `file` serves as the name in error
// messages.
void LayoutLoader::LoadSceneText(const std::string& yaml, const std::string& file, Scene& scene) {
    BuildScene(LayoutNode::Parse(yaml, file), file, scene);
}

void LayoutLoader::BuildScene(const LayoutNode& doc, const std::string& file, Scene& scene) {
    LoadContext ctx(file);
    const LayoutNode* objects = doc.Find("objects");
    if (!objects || !objects->IsSequence())
        ctx.Fail("a scene layout needs an 'objects' list");
    for (const LayoutNode& node : objects->Items())
        ctx.roots_.push_back(BuildObject(node, ctx, ""));
    // Must come before AddRoot: a reference that can't be bound throws here, while the scene has
    // received none of the roots.
    ResolveAll(ctx);
    for (auto& root : ctx.roots_)
        scene.AddRoot(root);
}

std::shared_ptr<Prefab> LayoutLoader::PrefabFromText(const std::string& yaml,
                                                     const std::string& name) {
    auto doc = std::make_shared<const LayoutNode>(LayoutNode::Parse(yaml, name));
    const LayoutNode* object = doc->Find("object");
    if (!object || !object->IsMap())
        throw LayoutError(name + ": a template layout needs one 'object'");
    // The pointer shares ownership of the whole document but points at the `object` node inside
    // it, so the node stays valid as long as the Prefab does.
    return std::make_shared<Prefab>(name, std::shared_ptr<const LayoutNode>(doc, object));
}

std::shared_ptr<Prefab> LayoutLoader::LoadPrefab(const std::string& path) {
    static std::mutex mutex;
    static std::map<std::string, std::shared_ptr<Prefab>> cache;
    // Held through reading and parsing, so two threads asking for the same path don't parse it
    // twice. std::mutex isn't recursive, so nothing called below may come back to LoadPrefab;
    // nested templates are loaded later, by BuildObject.
    std::lock_guard lock(mutex);
    if (auto cached = cache.find(path); cached != cache.end())
        return cached->second;
    auto file = Resources::Find(path, {".yaml"});
    if (!file)
        throw LayoutError("template '" + path + "' not found (" + path + ".yaml)");
    auto prefab = PrefabFromText(Resources::ReadFile(*file), file->string());
    cache[path] = prefab;
    return prefab;
}

// A template's objects resolve their references among themselves, in their own file.
std::shared_ptr<GameObject> LayoutLoader::BuildPrefab(const Prefab& prefab) {
    // A context of its own keeps the template's paths apart from those of the layout placing it.
    // They begin with the name of the template's root.
    LoadContext ctx(prefab.file_);
    std::shared_ptr<GameObject> root = BuildObject(*prefab.root_, ctx, "");
    ctx.roots_.push_back(root);
    ResolveAll(ctx);
    return root;
}

// References within the copy are already bound when `prepare` runs, so it can follow them.
GameObject& LayoutLoader::InstantiateWith(const Prefab& prefab, GameObject* parent,
                                          const std::function<void(GameObject&)>& prepare) {
    std::shared_ptr<GameObject> root = BuildPrefab(prefab);
    prepare(*root);  // a throw frees the copy: it belongs to nothing yet
    return Place(std::move(root), parent, false);
}

GameObject& LayoutLoader::Instantiate(const Prefab& prefab, GameObject* parent,
                                      bool worldPositionStays) {
    return Place(BuildPrefab(prefab), parent, worldPositionStays);
}

// Without a parent the object becomes a root of the active scene and `worldPositionStays` has no
// effect. The local pointer goes at return, so the returned reference relies on the new owner
// keeping the object.
GameObject& LayoutLoader::Place(std::shared_ptr<GameObject> root, GameObject* parent,
                                bool worldPositionStays) {
    if (parent) {
        root->SetParent(parent, worldPositionStays);
    } else {
        Engine::Current().ActiveScene().AddRoot(root);
    }
    return *root;
}

std::shared_ptr<GameObject> LayoutLoader::BuildObject(const LayoutNode& node, LoadContext& ctx,
                                                      const std::string& parentPath) {
    // Component and field are cleared so that an error in this object isn't blamed on the one
    // decoded before it.
    ctx.line_ = node.Line();
    ctx.component_.clear();
    ctx.field_.clear();
    if (!node.IsMap())
        ctx.Fail("an object must be a map");
    for (const LayoutNode::Entry& entry : node.Entries()) {
        if (!kObjectKeys.contains(entry.key))
            ctx.Fail("unknown object key '" + entry.key + "'");
    }

    const LayoutNode* name = node.Find("name");
    std::shared_ptr<GameObject> object;
    if (const LayoutNode* prefabPath = node.Find("prefab")) {
        std::string path = TextOf(*prefabPath, ctx);
        std::shared_ptr<Prefab> prefab;
        try {
            prefab = LoadPrefab(path);
        } catch (const LayoutError& e) {
            ctx.Fail(e.what());
        }
        // The copy arrives with its references bound, so renaming it below can't break paths
        // inside the template. Paths in the placing layout use the new name. Any components and
        // children listed beside `prefab` are added to the copy.
        object = BuildPrefab(*prefab);
        if (name)
            object->SetName(TextOf(*name, ctx));
    } else {
        if (!name)
            ctx.Fail("an object needs a name");
        object = GameObject::Create(TextOf(*name, ctx));
    }
    // A root's path is its name, and a child of Canvas called Panel gets "Canvas/Panel", the same
    // form that references use.
    std::string path = parentPath.empty() ? object->Name() : parentPath + "/" + object->Name();
    ctx.objectPath_ = path;
    if (const LayoutNode* tag = node.Find("tag"))
        object->SetTag(TextOf(*tag, ctx));
    if (const LayoutNode* activeNode = node.Find("active")) {
        bool active = true;
        FieldCodec<bool>::Decode(*activeNode, active, ctx);
        object->SetActive(active);
    }
    ApplyPlacement(node, *object, ctx);
    if (const LayoutNode* components = node.Find("components"))
        AddComponents(*components, *object, ctx);
    if (const LayoutNode* children = node.Find("children")) {
        if (!children->IsSequence())
            ctx.Fail("'children' must be a list");
        for (const LayoutNode& childNode : children->Items()) {
            auto child = BuildObject(childNode, ctx, path);
            // Layout values are local, so the child keeps them as they are instead of being
            // adjusted to hold a world position.
            child->SetParent(object.get(), false);
            // Building the child left its own path, or a deeper one, in the context.
            ctx.objectPath_ = path;
        }
    }
    return object;
}

void LayoutLoader::ApplyPlacement(const LayoutNode& node, GameObject& object, LoadContext& ctx) {
    if (const LayoutNode* position = node.Find("position")) {
        Vector3 p;
        FieldCodec<Vector3>::Decode(*position, p, ctx);
        object.SetLocalPosition(p);
    }
    if (const LayoutNode* rotation = node.Find("rotation")) {
        float degrees = 0;
        FieldCodec<float>::Decode(*rotation, degrees, ctx);
        object.SetLocalRotation(degrees);
    }
    if (const LayoutNode* scale = node.Find("scale")) {
        Vector3 s{1, 1, 1};
        FieldCodec<Vector3>::Decode(*scale, s, ctx);
        // The Vector3 decoder sets z to 0 when given two numbers, which would flatten the object,
        // so [2, 3] is turned into (2, 3, 1).
        if (scale->Size() == 2)
            s.z = 1;
        object.SetLocalScale(s);
    }
    if (const LayoutNode* rect = node.Find("rect")) {
        if (!rect->IsMap())
            ctx.Fail("'rect' must be a map");
        // Even an empty `rect` map makes this a user-interface object. Keys left out keep their
        // current values: the RectLayout defaults for a new object, the template's values for a
        // copy.
        RectLayout& layout = object.EditLayout();
        for (const LayoutNode::Entry& entry : rect->Entries()) {
            if (!kRectKeys.contains(entry.key))
                ctx.Fail("unknown rect key '" + entry.key + "'");
        }
        auto decode = [&](std::string_view key, Vector2& out) {
            if (const LayoutNode* value = rect->Find(key))
                FieldCodec<Vector2>::Decode(*value, out, ctx);
        };
        decode("anchorMin", layout.anchorMin);
        decode("anchorMax", layout.anchorMax);
        decode("pivot", layout.pivot);
        decode("pos", layout.anchoredPosition);
        decode("size", layout.sizeDelta);
    }
}

void LayoutLoader::AddComponents(const LayoutNode& list, GameObject& object, LoadContext& ctx) {
    if (!list.IsSequence())
        ctx.Fail("'components' must be a list");
    for (const LayoutNode& item : list.Items()) {
        ctx.line_ = item.Line();
        // Looked up ahead of the loop because the type decides which fields exist, wherever it
        // stands in the map.
        const LayoutNode* typeNode = item.Find("type");
        if (!typeNode)
            ctx.Fail("a component needs a 'type'");
        std::string type = TextOf(*typeNode, ctx);
        ctx.component_ = type;
        const ComponentRegistry::Entry* entry = ComponentRegistry::Find(type);
        if (!entry)
            ctx.Fail("unknown component");
        std::shared_ptr<Component> component = entry->make();
        for (const LayoutNode::Entry& field : item.Entries()) {
            if (field.key == "type")
                continue;
            ctx.field_ = field.key;
            ctx.line_ = field.value.Line();
            // Handled here for all component types, so a registered field called "enabled" would
            // never be reached.
            if (field.key == "enabled") {
                bool enabled = true;
                FieldCodec<bool>::Decode(field.value, enabled, ctx);
                component->SetEnabled(enabled);
                continue;
            }
            auto setter = entry->fields.find(field.key);
            if (setter == entry->fields.end())
                ctx.Fail("unknown field");
            setter->second(*component, field.value, ctx);
        }
        ctx.field_.clear();
        // Attached only after its fields are decoded, so the object never holds a half-filled
        // component. References are still unbound at this point.
        object.Attach(std::move(component));
    }
    ctx.component_.clear();
}

void LayoutLoader::ResolveAll(LoadContext& ctx) {
    // Resolvers must not call ResolveLater: growing the list would invalidate this loop.
    for (auto& pending : ctx.pending_) {
        ctx.objectPath_ = pending.objectPath;
        ctx.component_ = pending.component;
        ctx.field_ = pending.field;
        // The queue keeps no line numbers, and 0 makes Fail leave the line out instead of printing
        // that of the last node built.
        ctx.line_ = 0;
        GameObject* target = GameObject::FindByPath(ctx.roots_, pending.path);
        if (!target)
            ctx.Fail("no object at path '" + pending.path + "'");
        pending.resolve(*target, ctx);
    }
    ctx.pending_.clear();
}

}  // namespace engine
