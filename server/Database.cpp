/*
 * Holds what both databases share: the pool of read connections, the blocking wait on top of Post,
 * and the scope guards for savepoints and snapshots. Acquire lends a connection and the Lease's
 * destructor returns it, both under poolMutex_. Submit turns the asynchronous Post into a call
 * that waits and rethrows.
 */
#include "server/Database.h"

#include <utility>

namespace shrine_server {

// A broken connection stays in the lease and is closed after the lock is released.
Database::Lease::~Lease() {
    std::lock_guard lock(owner_.poolMutex_);
    --owner_.busy_;
    if (!connection_->Broken()) {
        owner_.idle_.push_back(std::move(connection_));
    }
}

Database::Lease Database::Acquire() {
    {
        std::lock_guard lock(poolMutex_);
        if (!idle_.empty()) {
            auto connection = std::move(idle_.back());
            idle_.pop_back();
            ++busy_;
            return Lease(*this, std::move(connection));
        }
    }
    // Opened outside the lock, so a slow connect holds up nobody else, and counted only once it
    // has succeeded.
    auto opened = Open();
    std::lock_guard lock(poolMutex_);
    ++busy_;
    return Lease(*this, std::move(opened));
}

DatabaseStats Database::Stats() {
    const size_t queued = QueuedWrites();
    std::lock_guard lock(poolMutex_);
    return {queued, idle_.size(), busy_, RoundTrips()};
}

void Database::PostRead(std::function<void(Connection&)> work,
                        std::function<void(std::exception_ptr)> done) {
    std::exception_ptr error;
    try {
        auto connection = Acquire();
        work(*connection);
    } catch (...) {
        error = std::current_exception();
    }
    // Outside the try, with the lease already returned: an exception from done is not reported
    // back to done.
    done(error);
}

void Database::Submit(std::function<void(Connection&)> work) {
    bool finished = false;
    std::exception_ptr error;
    Post(std::move(work), [this, &finished, &error](std::exception_ptr failure) {
        {
            // Moved, not copied: the writer thread must hold no reference once the
            // caller can wake, read and free the exception.
            std::lock_guard lock(waitMutex_);
            error = std::move(failure);
            finished = true;
        }
        // All waiting callers share finished_, so each wakes and checks its own flag.
        finished_.notify_all();
    });
    std::unique_lock lock(waitMutex_);
    finished_.wait(lock, [&finished] { return finished; });
    if (error) {
        std::rethrow_exception(error);
    }
}

Savepoint::Savepoint(Connection& connection, bool changedBefore)
    : connection_(connection), atStart_(!changedBefore && connection.WriteAlone()) {
    if (!atStart_) {
        connection_.Query("SAVEPOINT request").Run();
    }
}

Savepoint::~Savepoint() {
    if (released_) {
        return;
    }
    try {
        if (atStart_) {
            // The writer still expects an open transaction, hence the BEGIN.
            connection_.Query("ROLLBACK").Run();
            connection_.Query("BEGIN").Run();
        } else {
            // ROLLBACK TO undoes the changes but keeps the savepoint; RELEASE then removes it.
            connection_.Query("ROLLBACK TO request").Run();
            connection_.Query("RELEASE request").Run();
        }
    } catch (const DatabaseError&) {
        // The transaction around it fails as a whole then, and rolls back everything.
    }
}

void Savepoint::Release() {
    if (!atStart_) {
        connection_.Query("RELEASE request").Run();
    }
    // Set last, so a RELEASE that throws still leads to a rollback.
    released_ = true;
}

ReadTransaction::ReadTransaction(Connection& connection) : connection_(connection) {
    connection_.BeginRead();
}

ReadTransaction::~ReadTransaction() {
    try {
        connection_.EndRead();
    } catch (const DatabaseError&) {
        // Ending a read-only transaction cannot lose anything.
    }
}

}  // namespace shrine_server
