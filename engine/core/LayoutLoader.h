#pragma once
// Scenes and templates from YAML layout files:
//
//   objects:                 # a scene: its root objects (a template file has `object:`)
//     - name: Canvas
//       tag: Untagged        # optional
//       active: true         # optional
//       position: [x, y, z]  # transform, optional: rotation (degrees), scale [x, y]
//       rect: {anchorMin: [0, 0], anchorMax: [1, 1], pivot: [0.5, 0.5], pos: [0, 0], size: [0, 0]}
//       components:
//         - type: Base.Init  # registered name; every other key is a layout field
//           VersionText: Canvas/VersionText
//       children: [...]
//     - prefab: Prefabs/MenuItem   # a template placed here; name, active, position,
//       name: Item1                # rotation, scale and rect may be overridden
//
// Object references are paths of names from the file's roots; enum values are names
// (`alignment: MiddleLeft`, see EnumNames.h). An unknown component, field, key, reference
// or enum name fails the load, naming the file, the object and the field.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/LayoutNode.h"

namespace engine {

class GameObject;
class Scene;

// What a field decoder needs while one file loads.
class LoadContext {
  public:
    explicit LoadContext(std::string file) : file_(std::move(file)) {}

    using Resolver = std::function<void(GameObject&, LoadContext&)>;
    // Binds after every object of the file exists.
    void ResolveLater(std::string path, Resolver resolver);
    [[noreturn]] void Fail(const std::string& message) const;

    const std::string& File() const { return file_; }

  private:
    friend class LayoutLoader;
    struct Pending {
        std::string path, objectPath, component, field;
        Resolver resolve;
    };
    std::string file_;
    std::string objectPath_, component_, field_;
    int line_ = 0;
    std::vector<Pending> pending_;
    std::vector<std::shared_ptr<GameObject>> roots_;
};

// A parsed template file, loaded once per path.
class Prefab {
  public:
    Prefab(std::string file, std::shared_ptr<const LayoutNode> root)
        : file_(std::move(file)), root_(std::move(root)) {}

  private:
    friend class LayoutLoader;
    std::string file_;
    std::shared_ptr<const LayoutNode> root_;  // the `object:` node, keeping its file alive
};

class LayoutLoader {
  public:
    static std::string ScenePath(const std::string& sceneName);
    static bool SceneExists(const std::string& sceneName);
    // Fills `scene` from assets/Scenes/<name>.yaml; throws LayoutError.
    static void LoadScene(const std::string& sceneName, Scene& scene);
    // Loads a scene from text (tests, benchmarks).
    static void LoadSceneText(const std::string& yaml, const std::string& file, Scene& scene);

    // "Prefabs/Coin" -> assets/Prefabs/Coin.yaml, cached.
    static std::shared_ptr<Prefab> LoadPrefab(const std::string& path);
    static std::shared_ptr<Prefab> PrefabFromText(const std::string& yaml, const std::string& name);
    // A copy of the template under `parent` (or the active scene), woken up.
    static GameObject& Instantiate(const Prefab& prefab, GameObject* parent = nullptr,
                                   bool worldPositionStays = false);
    // The same, with `prepare` run on the copy before it is placed, so its components wake
    // with what it wrote (a template filled in before it is copied).
    static GameObject& InstantiateWith(const Prefab& prefab, GameObject* parent,
                                       const std::function<void(GameObject&)>& prepare);

  private:
    static void BuildScene(const LayoutNode& doc, const std::string& file, Scene& scene);
    static std::shared_ptr<GameObject> BuildPrefab(const Prefab& prefab);
    static GameObject& Place(std::shared_ptr<GameObject> root, GameObject* parent,
                             bool worldPositionStays);
    static std::shared_ptr<GameObject> BuildObject(const LayoutNode& node, LoadContext& ctx,
                                                   const std::string& parentPath);
    static void ApplyPlacement(const LayoutNode& node, GameObject& object, LoadContext& ctx);
    static void AddComponents(const LayoutNode& list, GameObject& object, LoadContext& ctx);
    static void ResolveAll(LoadContext& ctx);
};

}  // namespace engine
