#pragma once
// The operators' listener, apart from the players' one: plain HTTP/1.1, GET /metrics
// (Prometheus text) and GET /health (200 while serving and the database answers, else
// 503). Its own thread, so a busy or stopped public side cannot hold up a scrape.

#include <functional>
#include <memory>
#include <string>

namespace shrine_server {

class MetricsServer {
  public:
    MetricsServer(std::function<std::string()> metrics, std::function<bool()> healthy);
    ~MetricsServer();
    MetricsServer(const MetricsServer&) = delete;
    MetricsServer& operator=(const MetricsServer&) = delete;

    // Binds (port 0 picks a free one) and starts its thread; returns the bound port.
    int Start(const std::string& host, int port);
    void Stop();

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace shrine_server
