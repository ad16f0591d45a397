#pragma once
// One event-loop thread: epoll over its share of the connections and the listening
// socket it shares with the other loops. A request runs to its end on the loop's thread,
// so a loop waiting on a database commit holds up only its own connections.

#include <map>
#include <memory>
#include <thread>
#include <unordered_map>

#include "server/HttpConnection.h"

namespace shrine_server {

class EventLoop {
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

  private:
    using Clock = HttpConnection::Clock;

    void Run();
    void Accept(Clock::time_point now);
    void Service(int fd, Clock::time_point now);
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
    std::thread thread_;
};

}  // namespace shrine_server
