#pragma once
// Behaviour attached to a GameObject, with the lifecycle callbacks the engine calls.
//
// Awake runs once when the component is first active (after its layout fields are
// set), OnEnable/OnDisable when it becomes active or inactive, Start before its first
// Update, then Update each frame, FixedUpdate each physics step and LateUpdate after the
// tweens. OnDestroy runs when it is destroyed. Trigger and collision, invisibility and
// drag callbacks come from the physics, render and input pieces.

#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace engine {

struct PointerEventData {
    Vector2 position;  // pixels, origin bottom-left
    Vector2 delta;     // since the previous drag event
    Vector2 pressPosition;
};

class Component : public SharedOwned {
  public:
    Component() = default;
    ~Component() override = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    GameObject& gameObject() const { return *owner_; }
    bool IsDestroyed() const override { return destroyed_; }
    SharedOwned* Holder() const override { return owner_; }
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const;
    // The registered layout name ("Base.Init"), else the C++ type name.
    std::string TypeName() const;

    template <class T>
    T* GetComponent() const {
        return owner_->GetComponent<T>();
    }

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter2D(Component& /*otherCollider*/) {}
    virtual void OnCollisionEnter2D(Component& /*otherCollider*/) {}
    virtual void OnBecameInvisible() {}
    virtual void OnDrag(const PointerEventData& /*event*/) {}
    // The pointer that dragged the object was released.
    virtual void OnEndDrag(const PointerEventData& /*event*/) {}

  private:
    friend class GameObject;
    friend class Engine;
    GameObject* owner_ = nullptr;  // owns this; cleared if it goes first
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool live_ = false;  // in the engine's update list
    bool destroyed_ = false;
    bool destroyQueued_ = false;
    size_t slot_ = 0;
};

// Destroys at the end of this frame, or after `delay` seconds of engine time.
void Destroy(GameObject& object, float delay = 0);
void Destroy(Component& component);
// Keeps a root object (and its subtree) across scene loads.
void DontDestroyOnLoad(GameObject& object);

}  // namespace engine
