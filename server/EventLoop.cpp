/*
 * Runs one thread around epoll_wait. Each pass handles the descriptors reported, then replies
 * whose hold has ended and, about once a second, connections past their deadline. Service is where
 * a connection advances, whether after a socket event, a posted answer or the end of a hold. While
 * the thread runs, connections_ and held_ are its own and need no lock; other threads reach it
 * through posted_ under its mutex, the stopping_ flag and the eventfd.
 */
#include "server/EventLoop.h"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>

namespace shrine_server {

namespace {

constexpr std::chrono::seconds kSweepInterval{1};

[[noreturn]] void FailSystem(const std::string& what) {
    throw std::runtime_error(what + ": " + std::strerror(errno));
}

}  // namespace

EventLoop::EventLoop(int listenFd, SSL_CTX* tls, size_t maxBody, HttpHandler handler)
    : listenFd_(listenFd), tls_(tls), maxBody_(maxBody), handler_(std::move(handler)) {
    epoll_ = epoll_create1(EPOLL_CLOEXEC);
    wake_ = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (epoll_ < 0 || wake_ < 0) {
        FailSystem("creating an event loop");
    }
    epoll_event wake{};
    wake.events = EPOLLIN;
    wake.data.fd = wake_;
    // Every loop watches the listening socket; EXCLUSIVE wakes one of them per connection,
    // most likely one that is idle.
    epoll_event listen{};
    listen.events = EPOLLIN | EPOLLEXCLUSIVE;
    listen.data.fd = listenFd_;
    if (epoll_ctl(epoll_, EPOLL_CTL_ADD, wake_, &wake) != 0 ||
        epoll_ctl(epoll_, EPOLL_CTL_ADD, listenFd_, &listen) != 0) {
        FailSystem("watching the listening socket");
    }
}

EventLoop::~EventLoop() {
    // The thread must have ended before connections_ is cleared, since it uses the map without a
    // lock.
    Stop();
    Join();
    connections_.clear();
    ::close(wake_);
    ::close(epoll_);
}

void EventLoop::Start() {
    thread_ = std::thread([this] { Run(); });
}

void EventLoop::Stop() {
    // Set before the write, so the loop finds the flag when the eventfd wakes it.
    stopping_ = true;
    const uint64_t one = 1;
    [[maybe_unused]] const auto wrote = ::write(wake_, &one, sizeof one);
}

void EventLoop::Post(int fd, uint64_t connection, HttpAnswer answer) {
    bool wake = false;
    {
        std::lock_guard lock(postedMutex_);
        // Only the post that finds the list empty writes to the eventfd: three answers posted
        // before the loop takes them cost one wake-up.
        wake = posted_.empty();
        posted_.push_back(Posted{fd, connection, std::move(answer)});
    }
    // One wake-up carries everything posted until the loop takes the list.
    if (wake) {
        const uint64_t one = 1;
        [[maybe_unused]] const auto wrote = ::write(wake_, &one, sizeof one);
    }
}

void EventLoop::DeliverPosted(Clock::time_point now) {
    uint64_t count = 0;
    // Resets the eventfd before the list is taken. The other way round, an answer posted between
    // the two steps would have its wake-up swallowed here and sit in posted_ until another wake-up
    // came.
    [[maybe_unused]] const auto got = ::read(wake_, &count, sizeof count);
    {
        std::lock_guard lock(postedMutex_);
        // Answers are delivered outside the lock, so posting threads do not wait for socket work.
        // delivering_ is empty at this point, so the swap leaves posted_ empty and the next Post
        // wakes the loop again.
        delivering_.swap(posted_);
    }
    for (Posted& posted : delivering_) {
        const auto found = connections_.find(posted.fd);
        // Descriptors are reused: if connection 7 on fd 12 closed and connection 9 now has fd 12,
        // an answer for 7 is dropped, not sent to 9.
        if (found != connections_.end() && found->second->Serial() == posted.connection) {
            Service(posted.fd, now, &posted.answer);
        }
    }
    delivering_.clear();
}

void EventLoop::Join() {
    if (thread_.joinable()) {
        thread_.join();
    }
}

void EventLoop::Run() {
    nextSweep_ = Clock::now() + kSweepInterval;
    epoll_event events[64];
    for (;;) {
        const int count = epoll_wait(epoll_, events, 64, WaitMilliseconds(Clock::now()));
        // An interrupted wait gives -1 with EINTR; the event loop below then has nothing to do and
        // the timed work still runs.
        if (count < 0 && errno != EINTR) {
            std::fprintf(stderr, "shrine-server: event loop stopped: %s\n", std::strerror(errno));
            return;
        }
        const auto now = Clock::now();
        for (int i = 0; i < count; ++i) {
            const int fd = events[i].data.fd;
            if (fd == wake_) {
                // Stopping ends the thread at once, leaving the rest of this round's events and
                // any posted answers unhandled.
                if (stopping_) {
                    return;
                }
                DeliverPosted(now);
                continue;
            }
            if (fd == listenFd_) {
                Accept(now);
            } else {
                Service(fd, now);
            }
        }
        ServiceDue(Clock::now());
    }
}

void EventLoop::Accept(Clock::time_point now) {
    // One at a time, so a burst of new connections spreads over the loops.
    const int fd = accept4(listenFd_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd < 0) {
        return;  // another loop took it, or the peer gave up
    }
    // Accepted and closed, because a connection left in the queue would keep the level-triggered
    // listening socket waking the loop.
    if (connections_.size() >= kMaxConnections) {
        ::close(fd);
        return;
    }
    int yes = 1;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
    std::unique_ptr<HttpConnection> connection;
    try {
        connection =
            std::make_unique<HttpConnection>(fd, ++nextSerial_, tls_, maxBody_, *this, now);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "shrine-server: %s\n", error.what());
        return;
    }
    // Edge-triggered: a connection reads and writes until the socket would block, so
    // nothing needs re-arming per request.
    epoll_event event{};
    event.events = EPOLLIN | EPOLLOUT | EPOLLRDHUP | EPOLLET;
    event.data.fd = fd;
    // Bytes that arrived before this call still raise a first event, so the new connection needs
    // no Service call here.
    if (epoll_ctl(epoll_, EPOLL_CTL_ADD, fd, &event) != 0) {
        return;  // connection closes the socket
    }
    connections_.emplace(fd, std::move(connection));
}

void EventLoop::Service(int fd, Clock::time_point now, HttpAnswer* answer) {
    const auto found = connections_.find(fd);
    if (found == connections_.end()) {
        return;  // closed earlier in this round
    }
    HttpConnection& connection = *found->second;
    const auto heldBefore = connection.HeldUntil();
    if (answer) {
        connection.Deliver(std::move(*answer), now);
    }
    if (!connection.Service(handler_, now)) {
        connections_.erase(found);  // closing the socket also takes it off the epoll set
        return;
    }
    const auto held = connection.HeldUntil();
    // Only a new hold time gets an entry, so servicing a connection again during the same hold
    // does not queue it twice.
    if (held && held != heldBefore) {
        held_.emplace(*held, fd);
    }
}

void EventLoop::ServiceDue(Clock::time_point now) {
    // Entries are not removed when a connection closes. A due one may find its descriptor gone,
    // which Service ignores, or reused, which just means an extra pass for the new connection.
    while (!held_.empty() && held_.begin()->first <= now) {
        const int fd = held_.begin()->second;
        held_.erase(held_.begin());
        Service(fd, now);
    }
    if (now < nextSweep_) {
        return;
    }
    nextSweep_ = now + kSweepInterval;
    for (auto it = connections_.begin(); it != connections_.end();) {
        // A connection holding a reply or waiting for a write is spared, whatever its deadline.
        // Others can outlast theirs by about one sweep interval.
        if (!it->second->HeldUntil() && !it->second->Waiting() && it->second->Deadline() <= now) {
            it = connections_.erase(it);
        } else {
            ++it;
        }
    }
}

int EventLoop::WaitMilliseconds(Clock::time_point now) const {
    // The next sweep caps the wait at about a second even when no reply is held; an earlier held
    // reply shortens it.
    Clock::time_point until = nextSweep_;
    if (!held_.empty() && held_.begin()->first < until) {
        until = held_.begin()->first;
    }
    if (until <= now) {
        return 0;
    }
    // Rounded up, so a due reply is not woken for a millisecond early again and again.
    return static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(until - now).count());
}

}  // namespace shrine_server
