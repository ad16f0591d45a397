#pragma once
// The shared-ownership base of objects and components: what the engine owns through
// shared pointers and a running task may keep alive (see Task.h).

#include <memory>

namespace engine {

class SharedOwned : public std::enable_shared_from_this<SharedOwned> {
  public:
    virtual ~SharedOwned() = default;
    virtual bool IsDestroyed() const = 0;
    std::shared_ptr<SharedOwned> SharedFromThis() { return shared_from_this(); }
};

}  // namespace engine
