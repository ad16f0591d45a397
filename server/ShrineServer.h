#pragma once
// shrine-server's HTTPS front: event loops on epoll with non-blocking OpenSSL around the
// ApiService.

#include <memory>

#include "server/ServerOptions.h"

namespace shrine_server {

class ShrineServer {
  public:
    explicit ShrineServer(ServerOptions options);
    ~ShrineServer();
    ShrineServer(const ShrineServer&) = delete;
    ShrineServer& operator=(const ShrineServer&) = delete;

    // Prepares the data folder (TLS files, database, demo content), binds and starts
    // serving on the event-loop threads. Returns the bound port.
    int Start();
    // Blocks until Stop() is called or the listener fails.
    void Wait();
    void Stop();

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace shrine_server
