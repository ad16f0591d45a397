#pragma once
// Base of every manager: `Instance` finds the live component of type T in the loaded
// scenes. It never creates one.

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"

template <class T>
class SingletonComponent : public engine::Component {
  public:
    static T* Instance() {
        T* found = Lookup();
        if (!found)
            engine::Log::Info(engine::ComponentRegistry::NameOf<T>() + "is nothing");
        return found;
    }

  protected:
    // The lookup without the log line.
    static T* Lookup() {
        if (T* cached = instance.Get(); cached && !IsLeaving(*cached))
            return cached;
        T* found = engine::Engine::HasCurrent()
                       ? engine::Engine::Current().template FindObjectOfType<T>()
                       : nullptr;
        instance = engine::Ref<T>(found);
        return found;
    }

    // The persistent rule: a duplicate removes itself (its component, or with
    // wholeObject its object), the instance survives scene loads. True for the instance.
    // A duplicate's object stays in its scene but is put away, so a second menu or dialog
    // canvas never lies over the live one; layout calls bound to the duplicate reach the
    // instance (see PersistentCall).
    bool KeepSingleInstance(bool wholeObject = false) {
        if (Instance() != static_cast<T*>(this)) {
            if (wholeObject) {
                engine::Destroy(gameObject());
            } else {
                engine::Destroy(*this);
                gameObject().SetActive(false);
            }
            return false;
        }
        engine::DontDestroyOnLoad(gameObject());
        return true;
    }

  private:
    static bool IsLeaving(const T& component) { return !component.IsActiveAndEnabled(); }
    static inline engine::Ref<T> instance;
};
