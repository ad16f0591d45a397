#pragma once
// shrine-server's HTTPS front: the HTTP layer around the ApiService, with the data
// folder it needs (TLS files, database, demo content).

#include <cstddef>
#include <memory>
#include <vector>

#include "server/ServerOptions.h"

namespace shrine_server {

class ShrineServer {
  public:
    explicit ShrineServer(ServerOptions options);
    ~ShrineServer();
    ShrineServer(const ShrineServer&) = delete;
    ShrineServer& operator=(const ShrineServer&) = delete;

    // Prepares the data folder (TLS files, database, demo content), binds and starts
    // serving. Returns the bound port.
    int Start();
    // Stops serving; the writes under way still commit.
    void Stop();

    // Open connections per HTTP thread, for monitoring.
    std::vector<size_t> ConnectionsPerThread() const;
    // The port of the metrics listener once started; 0 without one.
    int MetricsPort() const { return metricsPort_; }
    // Renews the certificate when it is due and gives new connections the data folder's
    // certificate and key, as they now are. Throws, keeping the old ones, when they cannot
    // be used.
    void RefreshTls();

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    int metricsPort_ = 0;
};

}  // namespace shrine_server
