/*
 * Switches components on and off and turns the free destroy and keep calls into requests to the
 * current engine. Destruction is queued here, and the engine carries it out at the end of a frame.
 * SetEnabled also works with no engine running, in which case it just records the flag.
 */
#include "engine/core/Component.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"

namespace engine {

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled || destroyed_)
        return;
    enabled_ = enabled;
    // Under an inactive owner the flag is all that changes; PropagateActivation reads it when the
    // owner becomes active.
    if (!owner_ || !owner_->ActiveInHierarchy() || !Engine::HasCurrent())
        return;
    if (enabled) {
        Engine::Current().Activate(*this);
    } else {
        Engine::Current().Deactivate(*this);
    }
}

bool Component::IsActiveAndEnabled() const {
    return !destroyed_ && enabled_ && owner_ && owner_->ActiveInHierarchy();
}

std::string Component::TypeName() const {
    return ComponentRegistry::NameOf(*this);
}

void Destroy(GameObject& object, float delay) {
    Engine& engine = Engine::Current();
    if (delay <= 0) {
        engine.QueueDestroy(object);
        return;
    }
    // Held weakly, so a pending delay neither keeps the object alive nor touches it once it is
    // gone.
    std::weak_ptr<GameObject> target =
        std::static_pointer_cast<GameObject>(object.SharedFromThis());
    engine.ScheduleAfter(delay, [target] {
        if (auto live = target.lock(); live && !live->IsDestroyed()) {
            Engine::Current().QueueDestroy(*live);
        }
    });
}

void Destroy(Component& component) {
    Engine::Current().QueueDestroy(component);
}

void DontDestroyOnLoad(GameObject& object) {
    Engine& engine = Engine::Current();
    // Persistence applies to whole trees: passing a grandchild moves its topmost ancestor and
    // everything below it.
    GameObject* root = &object;
    while (root->Parent())
        root = root->Parent();
    if (root->GetScene() == &engine.PersistentScene())
        return;
    auto keep = std::static_pointer_cast<GameObject>(root->SharedFromThis());
    // Re-rooting into the persistent scene keeps the subtree active throughout.
    engine.PersistentScene().AddRoot(keep);
}

}  // namespace engine
