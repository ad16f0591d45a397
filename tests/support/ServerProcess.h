#pragma once
// A real shrine-server on a free loopback port with a data folder of its own, or one of
// several instances that share a data folder (its certificate) and a database. It logs each
// request before it answers, so once the game has its replies the log holds every one of
// them: a test sees exactly which endpoints were called, in order.

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

namespace shrine::test {

class ServerProcess {
  public:
    // database: a --database URL, or empty for the SQLite file in the data folder. Without
    // the request log the process writes nothing after it listens, so a busy test need not
    // read it.
    explicit ServerProcess(std::filesystem::path dataDir, std::string database = {},
                           bool requestLog = true);
    ~ServerProcess();
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    int Port() const { return port_; }
    std::string BaseUrl() const;
    std::filesystem::path CaFile() const { return dataDir_ / "ca.pem"; }

    // Endpoints ("login/createUser") requested since the last call, in order.
    std::vector<std::string> TakeRequests();
    // Runs "shrine-server admin" on this server's data and returns what it printed; throws
    // when it fails.
    std::string Admin(const std::vector<std::string>& args) const;
    // Ends it at once, as a crash or kill -9 would: nothing is shut down.
    void Kill();

  private:
    std::filesystem::path dataDir_;
    std::string database_;
    pid_t pid_ = -1;
    int port_ = 0;
    int log_ = -1;  // the server's stderr, read without blocking
    std::string pending_;
};

}  // namespace shrine::test
