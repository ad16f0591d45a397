#include "engine/core/Scene.h"

#include <algorithm>

#include "engine/core/Engine.h"

namespace engine {
namespace {

GameObject* FindActiveByName(const GameObject& object, std::string_view name) {
    if (!object.ActiveSelf() || object.IsDestroyed())
        return nullptr;
    if (object.Name() == name)
        return const_cast<GameObject*>(&object);
    for (auto& child : object.Children()) {
        if (GameObject* found = FindActiveByName(*child, name))
            return found;
    }
    return nullptr;
}

}  // namespace

Scene::~Scene() {
    auto roots = roots_;
    for (auto& root : roots) {
        if (root->IsDestroyed())
            continue;
        // Its components may be live in the running engine: leave it the engine's way.
        if (Engine::HasCurrent()) {
            Engine::Current().DestroyNow(*root);
        } else {
            root->SetSceneRecursive(nullptr);
            root->DiscardUnplaced();
        }
    }
}

void Scene::AddRoot(std::shared_ptr<GameObject> root) {
    if (root->scene_ == this && !root->parent_)
        return;
    bool wasActive = root->ActiveInHierarchy();
    root->DetachFromParent();
    roots_.push_back(root);
    root->SetSceneRecursive(this);
    if (!wasActive && root->ActiveInHierarchy())
        root->PropagateActivation(true);
}

void Scene::RemoveRoot(GameObject* root) {
    roots_.erase(
        std::remove_if(roots_.begin(), roots_.end(), [&](auto& r) { return r.get() == root; }),
        roots_.end());
}

GameObject* Scene::Find(std::string_view nameOrPath) const {
    size_t slash = nameOrPath.find('/');
    if (slash != std::string_view::npos) {
        std::string_view head = nameOrPath.substr(0, slash);
        for (auto& root : roots_) {
            if (root->Name() != head || !root->ActiveSelf())
                continue;
            GameObject* found = root->FindChild(nameOrPath.substr(slash + 1));
            if (found && found->ActiveInHierarchy())
                return found;
        }
        return nullptr;
    }
    for (auto& root : roots_) {
        if (GameObject* found = FindActiveByName(*root, nameOrPath))
            return found;
    }
    return nullptr;
}

}  // namespace engine
