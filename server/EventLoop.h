#pragma once
// One event-loop thread: epoll over its share of the connections and the listening
// socket it shares with the other loops. Reads run to their end on the loop's thread; a
// write is handed to the database writer and its answer comes back through the loop's
// eventfd, so the loop serves other connections while the commit is under way.

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

#include "server/HttpConnection.h"

namespace shrine_server {

class EventLoop final : public LaterReplies {
  public:
    static constexpr size_t kMaxConnections = 4096;

    // listenFd is non-blocking and stays owned by the caller.
    EventLoop(int listenFd, SSL_CTX* tls, size_t maxBody, HttpHandler handler);
    ~EventLoop();
    EventLoop(const EventLoop&) = delete;
    EventLoop& operator=(const EventLoop&) = delete;

    void Start();
    // Asks the loop to finish; Join waits for it.
    void Stop();
    void Join();

    // From any thread: the answer to a request a connection of this loop waits for.
    void Post(int fd, uint64_t connection, HttpAnswer answer) override;

  private:
    using Clock = HttpConnection::Clock;

    void Run();
    void Accept(Clock::time_point now);
    // With an answer, gives it to the connection first.
    void Service(int fd, Clock::time_point now, HttpAnswer* answer = nullptr);
    void DeliverPosted(Clock::time_point now);
    void ServiceDue(Clock::time_point now);
    int WaitMilliseconds(Clock::time_point now) const;

    int listenFd_;
    SSL_CTX* tls_;
    size_t maxBody_;
    HttpHandler handler_;
    int epoll_ = -1;
    int wake_ = -1;
    std::unordered_map<int, std::unique_ptr<HttpConnection>> connections_;
    // Held replies by when they are due.
    std::multimap<Clock::time_point, int> held_;
    Clock::time_point nextSweep_;
    uint64_t nextSerial_ = 0;
    std::atomic<bool> stopping_{false};

    struct Posted {
        int fd;
        uint64_t connection;
        HttpAnswer answer;
    };
    std::mutex postedMutex_;
    std::vector<Posted> posted_;
    std::vector<Posted> delivering_;
    std::thread thread_;
};

}  // namespace shrine_server
