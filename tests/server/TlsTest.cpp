// The server's own CA: trusted it verifies, without it or under another name it fails.

#include <curl/curl.h>
#include <openssl/ssl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <optional>

#include "RawTlsClient.h"
#include "ServerSuite.h"

namespace shrine::test {
namespace {

class TlsTest : public ServerSuite {};

TEST_F(TlsTest, VerificationNeedsTheCaAndTheRightName) {
    struct Case {
        const char* what;
        HttpOptions options;
        int curlCode;
    };
    // Each row changes one option against the defaults, so a failing row points at the CA or the
    // host name alone.
    const Case cases[] = {
        {"with the CA", {}, CURLE_OK},
        {"as localhost", {.hostName = "localhost"}, CURLE_OK},
        {"without the CA", {.trustCa = false}, CURLE_PEER_FAILED_VERIFICATION},
        {"under another name", {.hostName = "shrine.example"}, CURLE_PEER_FAILED_VERIFICATION},
    };
    for (const auto& c : cases) {
        HttpClient client(Port(), DataDir() / "ca.pem", c.options);
        EXPECT_EQ(client.Send("POST", "/api/login/home", "").curlCode, c.curlCode) << c.what;
    }
    // A client capped at TLS 1.1 has to fail, but with no particular curl code, hence EXPECT_NE.
    HttpClient old(Port(), DataDir() / "ca.pem", {.maxTls11 = true});
    EXPECT_NE(old.Send("POST", "/api/login/home", "").curlCode, CURLE_OK);
}

// A TLS 1.2 handshake offering only the given suites and ALPN protocols; the protocol the
// server chose, or nothing when the handshake failed.
std::optional<std::string> Handshake(const char* ciphers, const std::string& alpn) {
    SSL_CTX* context = SSL_CTX_new(TLS_client_method());
    // SSL_CTX_set_cipher_list governs suites up to TLS 1.2 only. Without this ceiling a TLS 1.3
    // suite could be agreed and the list would prove nothing.
    SSL_CTX_set_max_proto_version(context, TLS1_2_VERSION);
    SSL_CTX_set_cipher_list(context, ciphers);
    SSL_CTX_load_verify_locations(context, (ServerSuite::DataDir() / "ca.pem").c_str(), nullptr);
    SSL_CTX_set_verify(context, SSL_VERIFY_PEER, nullptr);
    SSL_CTX_set_alpn_protos(context, reinterpret_cast<const unsigned char*>(alpn.data()),
                            static_cast<unsigned>(alpn.size()));
    const int fd = ConnectLoopback(ServerSuite::Port());
    SSL* ssl = SSL_new(context);
    SSL_set_fd(ssl, fd);
    std::optional<std::string> chosen;
    if (SSL_connect(ssl) == 1) {
        const unsigned char* protocol = nullptr;
        unsigned length = 0;
        SSL_get0_alpn_selected(ssl, &protocol, &length);
        // The ALPN bytes belong to the SSL object and have no terminator, so they are copied by
        // length before SSL_free.
        chosen.emplace(reinterpret_cast<const char*>(protocol), length);
    }
    // SSL_set_fd leaves ownership of the descriptor with the caller, so SSL_free does not close
    // it.
    SSL_free(ssl);
    ::close(fd);
    SSL_CTX_free(context);
    return chosen;
}

TEST_F(TlsTest, OnlyAeadSuitesAndHttp11) {
    // ALPN wire format puts a length byte before each name: 1 + 2 + 1 + 8 = 12 bytes. h2 comes
    // first, so the answer http/1.1 is the server's choice.
    const std::string both = std::string("\x02h2\x08http/1.1", 12);
    EXPECT_EQ(Handshake("ECDHE-ECDSA-AES128-GCM-SHA256", both), "http/1.1");
    EXPECT_EQ(Handshake("ECDHE-ECDSA-CHACHA20-POLY1305", both), "http/1.1");
    EXPECT_EQ(Handshake("ECDHE-ECDSA-AES128-SHA:ECDHE-ECDSA-AES256-SHA", both), std::nullopt);
    EXPECT_EQ(Handshake("ECDHE-ECDSA-AES128-SHA256", both), std::nullopt);
    // With h2 alone there is no common protocol, and the handshake itself must fail.
    EXPECT_EQ(Handshake("ECDHE-ECDSA-AES128-GCM-SHA256", std::string("\x02h2", 3)), std::nullopt);
}

TEST_F(TlsTest, PrivateKeysAreOwnerOnly) {
    for (const char* name : {"ca-key.pem", "server-key.pem", "ca.pem"}) {
        struct stat info {};
        ASSERT_EQ(stat((DataDir() / name).c_str(), &info), 0) << name;
        // Both key files have "key" in their name and must be exactly 0600; ca.pem does not and
        // must be 0644.
        const bool secret = std::string(name).find("key") != std::string::npos;
        EXPECT_EQ(info.st_mode & 0777, secret ? 0600u : 0644u) << name;
    }
}

}  // namespace
}  // namespace shrine::test
