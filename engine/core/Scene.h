#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"

namespace engine {

class Scene {
  public:
    explicit Scene(std::string name) : name_(std::move(name)) {}
    // A scene the engine does not own (tests, tools) frees what it still holds.
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    const std::string& Name() const { return name_; }

    // Adds a root; a detached subtree becomes part of the scene and wakes up.
    void AddRoot(std::shared_ptr<GameObject> root);
    const std::vector<std::shared_ptr<GameObject>>& Roots() const { return roots_; }
    // An active object by name anywhere in the scene, or by a path from a root ("A/B").
    GameObject* Find(std::string_view nameOrPath) const;
    // The first object, parents before children, that `match` accepts. Destroyed objects
    // are skipped, and with activeOnly inactive ones and everything under them.
    template <class F>
    GameObject* FindFirst(bool activeOnly, F&& match) const {
        for (auto& root : roots_) {
            if (GameObject* found = FindFirstUnder(*root, activeOnly, match))
                return found;
        }
        return nullptr;
    }

  private:
    friend class GameObject;
    friend class Engine;
    void RemoveRoot(GameObject* root);
    template <class F>
    static GameObject* FindFirstUnder(GameObject& object, bool activeOnly, F& match) {
        if (object.IsDestroyed() || (activeOnly && !object.ActiveSelf()))
            return nullptr;
        if (match(object))
            return &object;
        for (auto& child : object.Children()) {
            if (GameObject* found = FindFirstUnder(*child, activeOnly, match))
                return found;
        }
        return nullptr;
    }

    std::string name_;
    std::vector<std::shared_ptr<GameObject>> roots_;
};

}  // namespace engine
