/*
 * Keeps a scene's root objects and looks objects up among them. Adding a root takes a subtree out
 * of its former place and wakes it if the move made it active, and the destructor destroys
 * whatever roots are still held.
 */
#include "engine/core/Scene.h"

#include <algorithm>

#include "engine/core/Engine.h"

namespace engine {
Scene::~Scene() {
    // The copy keeps each root alive and the loop valid even if destroying one erases it from
    // roots_.
    auto roots = roots_;
    for (auto& root : roots) {
        if (root->IsDestroyed())
            continue;
        // Its components may be live in the running engine: leave it the engine's way.
        if (Engine::HasCurrent()) {
            Engine::Current().DestroyNow(*root);
        } else {
            root->SetSceneRecursive(nullptr);
            root->MarkDestroyed();
        }
    }
}

void Scene::AddRoot(std::shared_ptr<GameObject> root) {
    if (root->scene_ == this && !root->parent_)
        return;
    // Read before the detach, because losing the old parent can change the answer.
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
            // For "A/B/C" each active root named "A" is asked for "B/C", so a second "A" is still
            // tried.
            GameObject* found = root->FindChild(nameOrPath.substr(slash + 1));
            if (found && found->ActiveInHierarchy())
                return found;
        }
        return nullptr;
    }
    return FindFirst(true, [&](GameObject& object) { return object.Name() == nameOrPath; });
}

}  // namespace engine
