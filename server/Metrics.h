#pragma once
// What an operator watches, in Prometheus' text format (prometheus-cpp): requests by
// endpoint and status with latency histograms, the writer's queue, the read pool, the
// open connections, the caches' reloads and the database's round trips.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace shrine_server {

// What is read at the moment of a scrape.
struct MetricsReadings {
    size_t queuedWrites = 0;
    size_t idleReaders = 0;
    size_t busyReaders = 0;
    size_t openConnections = 0;
    uint64_t stateReloads = 0;
    uint64_t rankingReloads = 0;
    // Waits for the database server's reply (0 on SQLite, in the process).
    uint64_t databaseRoundTrips = 0;
};

class Metrics {
  public:
    // endpoints: the paths counted under their own name; any other counts as "other", so
    // that made-up paths cannot grow the metrics without end.
    explicit Metrics(const std::vector<std::string>& endpoints);
    ~Metrics();
    Metrics(const Metrics&) = delete;
    Metrics& operator=(const Metrics&) = delete;

    // A request answered: its path (without "/api/"), HTTP status and duration. A request
    // the HTTP layer refused counts under the endpoint "refused".
    void Served(std::string_view endpoint, int status, double seconds);
    std::string Text(const MetricsReadings& readings);

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace shrine_server
