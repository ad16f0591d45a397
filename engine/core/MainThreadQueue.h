#pragma once
// Work posted from other threads, run on the main thread once per frame.

#include <functional>
#include <mutex>
#include <vector>

namespace engine {

class MainThreadQueue {
  public:
    // Any thread.
    void Post(std::function<void()> work);
    // Main thread: runs everything posted so far, in order. Work posted while draining
    // waits for the next drain.
    void Drain();
    bool Empty() const;

  private:
    mutable std::mutex mutex_;
    std::vector<std::function<void()>> pending_;
};

}  // namespace engine
