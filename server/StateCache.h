#pragma once
// What nearly every request reads and seldom changes, kept in memory: the settings, the
// injected faults and the earliest undrawn prize week (CachedState), and the ranking
// (RecordService's CachedRanking). Each copy carries the change counter it was loaded at;
// triggers move the counters with every such change, whoever writes (see Schema), so what
// the admin command changes from another process applies to the next request.

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "server/Database.h"
#include "server/FaultInjector.h"
#include "server/Settings.h"

namespace shrine_server {

struct ChangeCounters {
    // Settings, faults and prizes.
    int64_t settings = 0;
    // Records and the names beside them.
    int64_t ranking = 0;

    static ChangeCounters Read(Connection& connection);
};

// A copy's loads see one state of the data and read the counter it is at themselves: on a
// connection that sees committed data only (committed), inside a snapshot of their own.
class LoadSnapshot {
  public:
    LoadSnapshot(Connection& connection, bool committed) {
        if (committed) {
            snapshot_.emplace(connection);
        }
    }

  private:
    std::optional<ReadTransaction> snapshot_;
};

struct CachedState {
    int64_t generation = 0;
    Settings settings;
    std::vector<std::pair<std::string, Fault>> faults;
    std::optional<int64_t> firstUndrawnWeek;

    static CachedState Load(Connection& connection, bool committed);
    std::optional<Fault> FaultFor(std::string_view endpoint) const;
};

// One shared copy of T. Only copies loaded from committed data may be kept: a copy made
// inside a write transaction waits until that has committed, since a rolled-back batch
// could otherwise leave a counter value that a later commit reuses for other data.
template <typename T>
class StateCache {
  public:
    // The kept copy when it was loaded at generation, else load() made afresh.
    template <typename Load>
    std::shared_ptr<const T> Get(int64_t generation, Load&& load) {
        {
            std::lock_guard lock(mutex_);
            if (kept_ && kept_->generation == generation) {
                return kept_;
            }
        }
        ++loads_;
        return std::make_shared<const T>(load());
    }

    // Shares a copy of committed data; a request on an older snapshot leaves a newer copy.
    void Keep(std::shared_ptr<const T> copy) {
        std::lock_guard lock(mutex_);
        if (!kept_ || kept_->generation < copy->generation) {
            kept_ = std::move(copy);
        }
    }

    // For a reader of committed data that may see a copy a change or two old: the kept
    // copy when it is as new as generation; else one request loads and keeps the new copy
    // while the others go on with the kept one, instead of each loading the same again.
    template <typename Load>
    std::shared_ptr<const T> GetSharingTheLoad(int64_t generation, Load&& load) {
        {
            std::lock_guard lock(mutex_);
            if (kept_ && (kept_->generation >= generation || loading_)) {
                return kept_;
            }
            loading_ = true;
        }
        std::shared_ptr<const T> copy;
        ++loads_;
        try {
            copy = std::make_shared<const T>(load());
        } catch (...) {
            std::lock_guard lock(mutex_);
            loading_ = false;
            throw;
        }
        std::lock_guard lock(mutex_);
        loading_ = false;
        if (!kept_ || kept_->generation < copy->generation) {
            kept_ = copy;
        }
        return copy;
    }

    // Copies loaded so far, for monitoring.
    uint64_t Loads() const { return loads_.load(); }

  private:
    std::mutex mutex_;
    std::shared_ptr<const T> kept_;
    std::atomic<uint64_t> loads_{0};
    // A request is loading a newer copy for GetSharingTheLoad.
    bool loading_ = false;
};

}  // namespace shrine_server
