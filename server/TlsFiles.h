#pragma once
// The server's own certificate authority: on first start it makes a CA and a
// certificate for localhost and 127.0.0.1 signed by it. The game (and tests) trust
// ca.pem; the private keys stay readable by the owner only.

#include <filesystem>

namespace shrine_server {

class TlsFiles {
  public:
    explicit TlsFiles(const std::filesystem::path& dataDir);

    // Creates whatever is missing; an existing set is kept as it is.
    void EnsureCreated() const;

    std::filesystem::path CaCertificate() const { return dir_ / "ca.pem"; }
    std::filesystem::path CaKey() const { return dir_ / "ca-key.pem"; }
    std::filesystem::path ServerCertificate() const { return dir_ / "server.pem"; }
    std::filesystem::path ServerKey() const { return dir_ / "server-key.pem"; }

  private:
    std::filesystem::path dir_;
};

}  // namespace shrine_server
