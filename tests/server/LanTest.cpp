// A phone on the same network: the server's certificate names the machine's private
// address, the phone gets the CA at /ca.crt, and nothing public is ever vouched for. The
// phone's connection comes over loopback here and checks the certificate as a client that
// dialled the private address does: no test sends anything to a private address.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <openssl/x509.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "RawTlsClient.h"
#include "server/ShrineServer.h"
#include "server/TlsFiles.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TempDir.h"

namespace shrine::test {
namespace {

constexpr const char* kLanAddress = "192.168.77.20";

shrine_server::ServerOptions Options(const TempDir& dir, std::vector<std::string> lan) {
    shrine_server::ServerOptions options;
    options.dataDir = dir.Path() / "data";
    options.port = 0;
    options.requestLog = nullptr;
    options.lanAddresses = std::move(lan);
    return options;
}

std::pair<std::string, std::string> Get(RawTlsClient& client, const std::string& method,
                                        const std::string& path) {
    client.Send(method + " " + path + " HTTP/1.1\r\nHost: " + kLanAddress +
                "\r\nContent-Length: 0\r\n\r\n");
    return client.Receive();
}

TEST(LanTest, APhoneThatTrustsTheCaReachesTheServerAtItsPrivateAddress) {
    const TempDir dir;
    shrine_server::ShrineServer server(Options(dir, {kLanAddress}));
    const int port = server.Start();
    const auto ca = dir.Path() / "data" / "ca.pem";
    EXPECT_TRUE(RawTlsClient(port, ca, kLanAddress).Connected());
    EXPECT_TRUE(RawTlsClient(port, ca, "localhost").Connected());
    EXPECT_FALSE(RawTlsClient(port, ca, "192.168.77.21").Connected());

    RawTlsClient phone(port, ca, kLanAddress);
    const auto [status, body] = Get(phone, "GET", "/ca.crt");
    EXPECT_EQ(status, "HTTP/1.1 200 OK");
    EXPECT_NE(phone.LastHead().find("Content-Type: application/x-x509-ca-cert\r\n"),
              std::string::npos)
        << phone.LastHead();
    // The CA's certificate in DER and nothing more: no key rides along.
    EXPECT_EQ(body, shrine_server::TlsFiles(dir.Path() / "data").CaCertificateDer());
    const auto* der = reinterpret_cast<const unsigned char*>(body.data());
    X509* handed = d2i_X509(nullptr, &der, static_cast<long>(body.size()));
    ASSERT_NE(handed, nullptr);
    EXPECT_EQ(der, reinterpret_cast<const unsigned char*>(body.data()) + body.size());
    X509_free(handed);
    EXPECT_NE(Get(phone, "POST", "/ca.crt").first, "HTTP/1.1 200 OK");
}

TEST(LanTest, OnlyALanServerHandsOutItsCa) {
    const TempDir dir;
    shrine_server::ShrineServer server(Options(dir, {}));
    RawTlsClient client(server.Start(), dir.Path() / "data" / "ca.pem");
    EXPECT_EQ(Get(client, "GET", "/ca.crt").first, "HTTP/1.1 404 Not Found");
}

TEST(LanTest, APublicAddressIsRefusedClearly) {
    const TempDir dir;
    EXPECT_THROW(shrine_server::ShrineServer(Options(dir, {"8.8.8.8"})), std::invalid_argument);

    // From the command line: a listener phones cannot reach, or one the CA cannot vouch for.
    struct Case {
        const char* listen;
        const char* why;
    };
    const Case cases[] = {
        {"8.8.8.8:0", "--listen 8.8.8.8 is a public address"},
        {"127.0.0.1:0", "--listen 127.0.0.1 is loopback"},
    };
    for (const auto& c : cases) {
        const auto log = dir.Path() / "stderr.txt";
        const int fd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        const pid_t child = Spawn({SHRINE_SERVER_BINARY, "serve", "--data-dir",
                                   (dir.Path() / "cli").string(), "--lan", "--listen", c.listen},
                                  fd);
        ::close(fd);
        EXPECT_EQ(WaitForExit(child), 2) << c.listen;
        std::stringstream said;
        said << std::ifstream(log).rdbuf();
        EXPECT_NE(said.str().find(c.why), std::string::npos) << said.str();
    }
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "cli"));  // nor a CA made
}

}  // namespace
}  // namespace shrine::test
