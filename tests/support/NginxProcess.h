#pragma once
// nginx from the system in front of several shrine-server instances, as an operator runs
// it: TLS on both sides with the instances' shared certificate, requests spread in turn.

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

namespace shrine::test {

class NginxProcess {
  public:
    // dataDir holds the instances' certificate, key and CA; workDir gets nginx's files.
    NginxProcess(const std::filesystem::path& dataDir, const std::vector<int>& instancePorts,
                 const std::filesystem::path& workDir);
    ~NginxProcess();
    NginxProcess(const NginxProcess&) = delete;
    NginxProcess& operator=(const NginxProcess&) = delete;

    std::string BaseUrl() const;

  private:
    bool StartOn(int port, const std::filesystem::path& dataDir,
                 const std::vector<int>& instancePorts, const std::filesystem::path& workDir);

    pid_t pid_ = -1;
    int port_ = 0;
};

}  // namespace shrine::test
