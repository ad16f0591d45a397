/*
 * Hands jobs from the threads that push them to the threads that run them. One mutex guards the
 * deque and the stop flag, and a condition variable wakes waiting takers, which get the whole
 * backlog from TakeAll or one job from TakeOne. Stop only raises the flag, so jobs already queued
 * are still handed out.
 */
#pragma once
// The work waiting for a database's writer (or reader) threads.

#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <vector>

namespace shrine_server {

class Connection;

class JobQueue {
  public:
    struct Job {
        std::function<void(Connection&)> work;
        std::function<void(std::exception_ptr)> done;
        std::exception_ptr error;
    };

    void Push(Job job) {
        {
            std::lock_guard lock(mutex_);
            jobs_.push_back(std::move(job));
        }
        queued_.notify_one();
    }
    // Wait for work; once Stop was called, what is left, then nothing.
    std::vector<Job> TakeAll() {
        std::unique_lock lock(mutex_);
        // The lock is held once the wait ends, so an empty result can only mean that Stop was
        // called.
        queued_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
        std::vector<Job> taken(std::make_move_iterator(jobs_.begin()),
                               std::make_move_iterator(jobs_.end()));
        jobs_.clear();
        return taken;
    }
    std::optional<Job> TakeOne() {
        std::unique_lock lock(mutex_);
        queued_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
        if (jobs_.empty()) {
            return std::nullopt;
        }
        Job job = std::move(jobs_.front());
        jobs_.pop_front();
        return job;
    }
    size_t Size() const {
        std::lock_guard lock(mutex_);
        return jobs_.size();
    }
    void Stop() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        // Wakes all waiting threads, since each must see the flag; a pushed job needs only one.
        queued_.notify_all();
    }

  private:
    mutable std::mutex mutex_;
    std::condition_variable queued_;
    std::deque<Job> jobs_;
    bool stopping_ = false;
};

}  // namespace shrine_server
