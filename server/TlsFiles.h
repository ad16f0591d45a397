#pragma once
// The server's own certificate authority: on first start it makes a CA, limited to the
// loopback names and the private network ranges, and a certificate signed by it for
// localhost, 127.0.0.1, ::1 and the private addresses asked for (phones on the same
// network). The game (and tests) trust ca.pem; the private keys stay readable by the
// owner only. The CA key stays too, for the renewals every start checks for.

#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

typedef struct evp_pkey_st EVP_PKEY;
typedef struct x509_st X509;

namespace shrine_server {

class TlsFiles {
  public:
    static constexpr long kAuthorityDays = 3650;
    // Clients refuse server certificates that live longer.
    static constexpr long kServerDays = 825;
    static constexpr long kRenewBeforeDays = 30;

    enum class Outcome { Kept, Created, RenewedServer, NewAuthority };

    // Throws std::invalid_argument for a LAN address outside the private ranges.
    explicit TlsFiles(const std::filesystem::path& dataDir,
                      const std::vector<std::string>& lanAddresses = {});

    // Creates what is missing and renews what expires within kRenewBeforeDays of now: the
    // server certificate under the same CA (also when it is ours but names other
    // addresses than asked), or, when the CA itself is due (or limited otherwise than
    // today's or without its key), a new CA that the clients must then trust instead.
    Outcome EnsureCreated(std::time_t now = std::time(nullptr)) const;

    // The CA certificate in DER, what a phone installs; empty before it exists.
    std::string CaCertificateDer() const;
    // Its SHA-256 fingerprint as phones show it, "AB:12:...".
    std::string CaFingerprint() const;

    std::filesystem::path CaCertificate() const { return dir_ / "ca.pem"; }
    std::filesystem::path CaKey() const { return dir_ / "ca-key.pem"; }
    std::filesystem::path ServerCertificate() const { return dir_ / "server.pem"; }
    std::filesystem::path ServerKey() const { return dir_ / "server-key.pem"; }

  private:
    void CreateAuthorityAndServer(std::time_t now) const;
    void CreateServer(X509* ca, EVP_PKEY* caKey, std::time_t now) const;

    std::filesystem::path dir_;
    // The server certificate's names: "DNS:localhost,IP:127.0.0.1,IP:::1" and the LAN
    // addresses, sorted.
    std::string serverNames_;
};

}  // namespace shrine_server
