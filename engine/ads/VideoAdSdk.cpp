/*
 * Decides how each requested ad ends and tells the listeners through a queue. Show picks the
 * outcome under stateMutex_, then fails, finishes at once or hands over to the presenter, whose
 * callback comes back through Finish. Raise queues events, and the worker thread, or WaitIdle
 * where there is none, delivers them in order. Handlers run with listenersMutex_ held, so they may
 * call Show or CanShow but must not add or remove listeners or call WaitIdle.
 */
#include "engine/ads/VideoAdSdk.h"

#include "engine/core/Log.h"
#include "engine/platform/Threads.h"

namespace engine::ads {
namespace {

// What a fully watched test ad and a skipped one report as play time.
constexpr int kFullPlaytime = 15;
constexpr int kSkippedPlaytime = 5;

}  // namespace

VideoAdSdk::VideoAdSdk() {
    if constexpr (kHasThreads)
        worker_ = std::thread([this] { Run(); });
}

VideoAdSdk::~VideoAdSdk() {
    {
        // Changed under the lock so the worker can't miss it between testing its condition and
        // going to sleep. The worker still delivers what is queued before it ends.
        std::lock_guard lock(eventsMutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (worker_.joinable())
        worker_.join();
}

VideoAdSdk& VideoAdSdk::Shared() {
    static VideoAdSdk sdk;
    return sdk;
}

VideoAdSdk::ListenerId VideoAdSdk::AddListener(AdListener listener) {
    std::lock_guard lock(listenersMutex_);
    ListenerId id = nextId_++;
    listeners_.emplace(id, std::move(listener));
    return id;
}

void VideoAdSdk::RemoveListener(ListenerId id) {
    // Waits for a delivery in progress, which holds the same mutex.
    std::lock_guard lock(listenersMutex_);
    listeners_.erase(id);
}

size_t VideoAdSdk::ListenerCount() const {
    std::lock_guard lock(listenersMutex_);
    return listeners_.size();
}

void VideoAdSdk::Start(const std::string& mediaId) {
    {
        std::lock_guard lock(stateMutex_);
        started_ = true;
    }
    Log::Info("video ads: started for media " + mediaId);
    Raise([](const AdListener& l) {
        if (l.initialized)
            l.initialized();
    });
}

bool VideoAdSdk::CanShow(const std::string& /*zoneId*/) {
    std::lock_guard lock(stateMutex_);
    if (!started_ || playing_)
        return false;
    // Only a query that would otherwise succeed uses up the entry. With no-stock then skipped
    // scripted, the first call says false, the second true, and Show then ends as skipped.
    if (!script_.empty() && script_.front().kind == AdOutcome::Kind::NoStock) {
        script_.pop_front();
        return false;
    }
    return true;
}

void VideoAdSdk::Show(const std::string& zoneId) {
    AdOutcome outcome;  // finished, unless scripted
    bool scripted = false;
    bool refused = false;
    Presenter presenter;
    {
        std::lock_guard lock(stateMutex_);
        if (!started_ || playing_) {
            refused = true;
        } else {
            // Claimed under the same lock as the check, so of two simultaneous calls only one gets
            // the ad. A refused call leaves the script untouched.
            playing_ = true;
            if (!script_.empty()) {
                outcome = script_.front();
                script_.pop_front();
                scripted = true;
            }
            presenter = presenter_;
        }
    }
    if (refused) {
        RaiseFailed(zoneId, AdFailure::SdkError);
        return;
    }
    // The ad never starts, so listeners hear only the failure. playing_ is cleared first so that a
    // handler can ask again.
    if (outcome.kind == AdOutcome::Kind::NoStock || outcome.kind == AdOutcome::Kind::Failed) {
        {
            std::lock_guard lock(stateMutex_);
            playing_ = false;
        }
        RaiseFailed(zoneId, outcome.kind == AdOutcome::Kind::NoStock ? AdFailure::NoAdInStock
                                                                     : outcome.reason);
        return;
    }
    Raise([zoneId](const AdListener& l) {
        if (l.changedCanShow)
            l.changedCanShow(zoneId, false);
        if (l.startAd)
            l.startAd(zoneId);
    });
    if (scripted || !presenter) {
        const bool skipped = outcome.kind == AdOutcome::Kind::Skipped;
        Finish(zoneId, skipped ? kSkippedPlaytime : kFullPlaytime, skipped);
        return;
    }
    // Called with no lock held, because done may come back at once and Finish takes stateMutex_.
    // The callback keeps this, so the SDK must outlive the ad.
    presenter(zoneId,
              [this, zoneId](int playtime, bool skipped) { Finish(zoneId, playtime, skipped); });
}

void VideoAdSdk::RaiseFailed(const std::string& zoneId, AdFailure reason) {
    Raise([zoneId, reason](const AdListener& l) {
        if (l.failed)
            l.failed(zoneId, reason);
    });
}

void VideoAdSdk::Finish(const std::string& zoneId, int playtime, bool skipped) {
    {
        std::lock_guard lock(stateMutex_);
        // Cleared before the event goes out, so a handler can show the next ad straight away.
        playing_ = false;
    }
    Raise([zoneId, playtime, skipped](const AdListener& l) {
        if (l.finishedAd)
            l.finishedAd(zoneId, playtime, skipped, "");
        if (l.closedAd)
            l.closedAd(zoneId);
        if (l.changedCanShow)
            l.changedCanShow(zoneId, true);
    });
}

void VideoAdSdk::SetPresenter(Presenter presenter) {
    std::lock_guard lock(stateMutex_);
    presenter_ = std::move(presenter);
}

void VideoAdSdk::ScriptOutcome(AdOutcome outcome) {
    std::lock_guard lock(stateMutex_);
    script_.push_back(outcome);
}

void VideoAdSdk::WaitIdle() {
    std::unique_lock lock(eventsMutex_);
    if (!worker_.joinable()) {
        // Handlers may raise more events; the loop delivers those too.
        while (!events_.empty())
            DeliverNext(lock);
        return;
    }
    // An empty queue isn't enough: the event being delivered has already left it.
    idle_.wait(lock, [this] { return events_.empty() && !delivering_; });
}

void VideoAdSdk::Reset() {
    // Comes before taking stateMutex_, which a handler still running may need. Listeners and the
    // presenter stay.
    WaitIdle();
    std::lock_guard lock(stateMutex_);
    started_ = false;
    playing_ = false;
    script_.clear();
}

void VideoAdSdk::Raise(Event event) {
    {
        std::lock_guard lock(eventsMutex_);
        events_.push_back(std::move(event));
    }
    wake_.notify_one();
}

void VideoAdSdk::Run() {
    std::unique_lock lock(eventsMutex_);
    while (true) {
        wake_.wait(lock, [this] { return stopping_ || !events_.empty(); });
        if (events_.empty())
            return;  // stopping, with nothing left to tell
        DeliverNext(lock);
    }
}

// Needs the lock held and at least one event queued; returns with the lock held again.
void VideoAdSdk::DeliverNext(std::unique_lock<std::mutex>& lock) {
    Event event = std::move(events_.front());
    events_.pop_front();
    delivering_ = true;
    lock.unlock();
    {
        std::lock_guard listeners(listenersMutex_);
        for (const auto& [id, listener] : listeners_)
            event(listener);
    }
    lock.lock();
    delivering_ = false;
    if (events_.empty())
        idle_.notify_all();
}

}  // namespace engine::ads
