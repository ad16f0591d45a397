#pragma once
// Our own stand-in for a rewarded video-ad network's SDK: start with a media identifier,
// ask whether a zone can show an ad, show it, and hear about it through seven events that
// arrive on the SDK's own thread, as a real network's do (where the platform has no
// threads, on the main loop: WaitIdle delivers them). Every zone has an ad in stock
// once the SDK has started, except while one is playing.
//
// How a shown ad ends: in a window, a presenter (TestAdPlayer) plays a visible test ad and
// reports what the player did; headless, and whenever an outcome is scripted, the scripted
// outcome (finished when none is) is delivered at once.

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>

#include "engine/ads/AdEvents.h"

namespace engine::ads {

class VideoAdSdk {
  public:
    using ListenerId = uint64_t;
    // Plays an ad of the zone, then calls `done` on the main thread with the seconds
    // watched and whether the viewer skipped.
    using Presenter = std::function<void(const std::string& zoneId,
                                         std::function<void(int playtime, bool skipped)> done)>;

    VideoAdSdk();
    ~VideoAdSdk();
    VideoAdSdk(const VideoAdSdk&) = delete;
    VideoAdSdk& operator=(const VideoAdSdk&) = delete;

    static VideoAdSdk& Shared();

    // Any thread. Once RemoveListener returns, none of that listener's handlers runs.
    ListenerId AddListener(AdListener listener);
    void RemoveListener(ListenerId id);
    size_t ListenerCount() const;

    void Start(const std::string& mediaId);
    // A scripted "no-stock" outcome is used up by the query that meets it.
    bool CanShow(const std::string& zoneId);
    void Show(const std::string& zoneId);

    void SetPresenter(Presenter presenter);
    // Test seam: how the next shown ads end, in order.
    void ScriptOutcome(AdOutcome outcome);
    // Blocks until every event raised so far has reached the listeners; without a thread
    // of its own the SDK delivers them here.
    void WaitIdle();
    // Forgets the start, the script and any ad in play (tests).
    void Reset();

  private:
    using Event = std::function<void(const AdListener&)>;
    void Raise(Event event);
    void Finish(const std::string& zoneId, int playtime, bool skipped);
    void RaiseFailed(const std::string& zoneId, AdFailure reason);
    void Run();
    // Hands the first queued event to the listeners, `lock` (of eventsMutex_) let go
    // meanwhile.
    void DeliverNext(std::unique_lock<std::mutex>& lock);

    mutable std::mutex stateMutex_;
    bool started_ = false;
    bool playing_ = false;
    std::deque<AdOutcome> script_;
    Presenter presenter_;

    // Held while handlers run, so a removed listener is never called afterwards.
    mutable std::mutex listenersMutex_;
    std::map<ListenerId, AdListener> listeners_;
    ListenerId nextId_ = 1;

    std::mutex eventsMutex_;
    std::condition_variable wake_, idle_;
    std::deque<Event> events_;
    bool delivering_ = false;
    bool stopping_ = false;
    std::thread worker_;
};

}  // namespace engine::ads
