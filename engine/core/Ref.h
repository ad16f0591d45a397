#pragma once
// A reference to an object or component that reads as absent once its target is
// destroyed. It does not keep the target alive; tasks do that (see Task.h).

#include <memory>
#include <stdexcept>
#include <string>

namespace engine {

class MissingReferenceError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(const std::shared_ptr<T>& target) : target_(target) {}
    // From a live raw pointer of an engine-owned target.
    Ref(T* target) {
        if (target)
            target_ = std::static_pointer_cast<T>(target->SharedFromThis());
    }
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : target_(other.Weak()) {}

    T* Get() const {
        auto locked = target_.lock();
        return locked && !locked->IsDestroyed() ? locked.get() : nullptr;
    }
    explicit operator bool() const { return Get() != nullptr; }
    T* operator->() const { return &Deref(); }
    T& operator*() const { return Deref(); }

    const std::weak_ptr<T>& Weak() const { return target_; }
    // Equal when both point at the same live target, or both read as absent.
    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.Get() == nullptr; }

  private:
    T& Deref() const {
        T* target = Get();
        if (!target)
            throw MissingReferenceError("reference to a missing or destroyed object");
        return *target;
    }
    std::weak_ptr<T> target_;
};

}  // namespace engine
