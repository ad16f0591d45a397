// The server's own CA: trusted it verifies, without it or under another name it fails.

#include <curl/curl.h>
#include <sys/stat.h>

#include "ServerSuite.h"

namespace shrine_test {
namespace {

class TlsTest : public ServerSuite {};

TEST_F(TlsTest, VerificationNeedsTheCaAndTheRightName) {
    struct Case {
        const char* what;
        HttpOptions options;
        int curlCode;
    };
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
    HttpClient old(Port(), DataDir() / "ca.pem", {.maxTls11 = true});
    EXPECT_NE(old.Send("POST", "/api/login/home", "").curlCode, CURLE_OK);
}

TEST_F(TlsTest, PrivateKeysAreOwnerOnly) {
    for (const char* name : {"ca-key.pem", "server-key.pem", "ca.pem"}) {
        struct stat info {};
        ASSERT_EQ(stat((DataDir() / name).c_str(), &info), 0) << name;
        const bool secret = std::string(name).find("key") != std::string::npos;
        EXPECT_EQ(info.st_mode & 0777, secret ? 0600u : 0644u) << name;
    }
}

}  // namespace
}  // namespace shrine_test
