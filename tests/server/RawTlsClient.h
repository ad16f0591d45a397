#pragma once
// A blocking TLS client that writes raw bytes, for what curl will not send.

#include <openssl/ssl.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <utility>

namespace shrine::test {

// A plain TCP connection to the loopback port; -1 when it failed.
int ConnectLoopback(int port);

class RawTlsClient {
  public:
    // The certificate must be the CA's; with `verifyAs` (a host name or an address) it must
    // also name that, as for a client that reached the server under it.
    RawTlsClient(int port, const std::filesystem::path& caFile, const std::string& verifyAs = {});
    ~RawTlsClient();
    RawTlsClient(const RawTlsClient&) = delete;
    RawTlsClient& operator=(const RawTlsClient&) = delete;

    bool Connected() const { return connected_; }
    // False when the server has closed the connection.
    bool Send(const std::string& bytes);
    // The next reply's status line and body; empty once the server has closed.
    std::pair<std::string, std::string> Receive();
    // The head (status line and header fields) of the reply Receive last returned.
    const std::string& LastHead() const { return head_; }
    // Waits up to the given time for the server to close; true when it has.
    bool ClosedWithin(std::chrono::milliseconds wait);
    // The SHA-256 of the certificate the server showed, in hex.
    std::string PeerFingerprint() const;

  private:
    SSL_CTX* context_;
    int fd_ = -1;
    SSL* ssl_ = nullptr;
    bool connected_ = false;
    std::string in_;
    std::string head_;
};

// A request as the game sends it, with any extra header lines.
std::string PostRequest(const std::string& path, const std::string& body,
                        const std::string& extra = "");

}  // namespace shrine::test
