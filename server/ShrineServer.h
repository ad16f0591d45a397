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

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace shrine_server
