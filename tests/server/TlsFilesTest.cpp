// The local CA: limited to loopback names and private network addresses, its server
// certificate renewed before it expires, under the same CA while that one lasts, and made
// again when the LAN addresses it should name change.

#include <gtest/gtest.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>

#include "server/TlsFiles.h"
#include "tests/support/TempDir.h"

namespace shrine::test {
namespace {

using shrine_server::TlsFiles;
using Outcome = TlsFiles::Outcome;

constexpr std::time_t kDay = 86400;

std::string Read(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

struct X509Free {
    void operator()(X509* cert) const { X509_free(cert); }
};
struct KeyFree {
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
using Cert = std::unique_ptr<X509, X509Free>;
using Key = std::unique_ptr<EVP_PKEY, KeyFree>;

// Null when the file is missing.
template <typename Result>
Result ReadPem(const std::filesystem::path& path, auto read) {
    FILE* file = std::fopen(path.c_str(), "r");
    Result result(file ? read(file, nullptr, nullptr, nullptr) : nullptr);
    if (file) {
        std::fclose(file);
    }
    return result;
}

Cert ReadCert(const std::filesystem::path& path) {
    return ReadPem<Cert>(path, PEM_read_X509);
}
Key ReadKey(const std::filesystem::path& path) {
    return ReadPem<Key>(path, PEM_read_PrivateKey);
}

void WriteCert(const std::filesystem::path& path, X509* cert) {
    FILE* file = std::fopen(path.c_str(), "w");
    ASSERT_NE(file, nullptr);
    PEM_write_X509(file, cert);
    std::fclose(file);
}

// Verifies cert for a host name or an address against the CA of files, at the given time,
// as a client that reached the server under that name checks it.
int Verify(const TlsFiles& files, X509* cert, const char* host, std::time_t at) {
    const Cert ca = ReadCert(files.CaCertificate());
    X509_STORE* store = X509_STORE_new();
    X509_STORE_add_cert(store, ca.get());
    X509_STORE_CTX* context = X509_STORE_CTX_new();
    X509_STORE_CTX_init(context, store, cert, nullptr);
    X509_VERIFY_PARAM* param = X509_STORE_CTX_get0_param(context);
    X509_VERIFY_PARAM_set_time(param, at);
    if (X509_VERIFY_PARAM_set1_ip_asc(param, host) != 1) {
        X509_VERIFY_PARAM_set1_host(param, host, 0);
    }
    const int result =
        X509_verify_cert(context) == 1 ? X509_V_OK : X509_STORE_CTX_get_error(context);
    X509_STORE_CTX_free(context);
    X509_STORE_free(store);
    return result;
}

// A certificate for the given subject names under the issuer's name, signed with `key`
// (its own public key too).
Cert Signed(X509* issuer, EVP_PKEY* key, const char* names) {
    Cert cert(X509_new());
    X509_set_version(cert.get(), 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), 7);
    X509_gmtime_adj(X509_getm_notBefore(cert.get()), -60);
    X509_gmtime_adj(X509_getm_notAfter(cert.get()), 400 * kDay);
    X509_set_pubkey(cert.get(), key);
    X509_set_issuer_name(cert.get(), X509_get_subject_name(issuer));
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    X509V3_set_ctx(&context, issuer, cert.get(), nullptr, nullptr, 0);
    X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, NID_subject_alt_name, names);
    X509_add_ext(cert.get(), extension, -1);
    X509_EXTENSION_free(extension);
    X509_sign(cert.get(), key, EVP_sha256());
    return cert;
}

// A certificate for the given subject names, signed with the CA's own key.
Cert SignedByTheCa(const TlsFiles& files, const char* names) {
    return Signed(ReadCert(files.CaCertificate()).get(), ReadKey(files.CaKey()).get(), names);
}

// Moves through a certificate's life by passing later times to EnsureCreated: created, kept a day
// later, renewed near the end, and finally replaced together with its CA.
TEST(TlsFilesTest, TheServerCertificateIsRenewedBeforeItExpires) {
    const TempDir dir;
    const TlsFiles files(dir.Path());
    const std::time_t now = std::time(nullptr);
    EXPECT_EQ(files.EnsureCreated(now), Outcome::Created);
    EXPECT_EQ(files.EnsureCreated(now + kDay), Outcome::Kept);
    const std::string ca = Read(files.CaCertificate());
    const std::string server = Read(files.ServerCertificate());

    // Twenty days before the certificate's end, when it is still valid but already due for
    // renewal.
    const std::time_t nearExpiry = now + (TlsFiles::kServerDays - 20) * kDay;
    EXPECT_EQ(files.EnsureCreated(nearExpiry), Outcome::RenewedServer);
    EXPECT_EQ(Read(files.CaCertificate()), ca);  // the clients keep trusting it
    EXPECT_NE(Read(files.ServerCertificate()), server);
    const Cert renewed = ReadCert(files.ServerCertificate());
    // Past the old one's end, under the CA the clients already trust.
    EXPECT_EQ(Verify(files, renewed.get(), "localhost", now + (TlsFiles::kServerDays + 1) * kDay),
              X509_V_OK);

    // Without the CA key a renewal needs a new CA.
    std::filesystem::remove(files.CaKey());
    // Again twenty days before the end, now counted from the renewal. The new server certificate
    // has to be signed, and with the key gone only a new CA can do that.
    EXPECT_EQ(files.EnsureCreated(nearExpiry + (TlsFiles::kServerDays - 20) * kDay),
              Outcome::NewAuthority);
    EXPECT_NE(Read(files.CaCertificate()), ca);
}

TEST(TlsFilesTest, TheAuthoritySignsForLoopbackAndPrivateAddressesOnly) {
    const TempDir dir;
    const TlsFiles files(dir.Path());
    const std::time_t now = std::time(nullptr);
    files.EnsureCreated(now);
    const Cert server = ReadCert(files.ServerCertificate());
    for (const char* host : {"localhost", "127.0.0.1", "::1"}) {
        EXPECT_EQ(Verify(files, server.get(), host, now), X509_V_OK) << host;
    }

    // Even signed with the CA's own key, a certificate verifies for loopback and the
    // private ranges only; a kind of name the constraints left out would be unlimited.
    struct Case {
        const char* names;
        const char* host;
        int result;
    };
    const Case cases[] = {
        {"IP:192.168.1.20", "192.168.1.20", X509_V_OK},
        {"IP:10.20.30.40", "10.20.30.40", X509_V_OK},
        {"IP:172.31.255.254", "172.31.255.254", X509_V_OK},
        {"IP:fd12:3456::1", "fd12:3456::1", X509_V_OK},
        {"IP:172.32.0.1", "172.32.0.1", X509_V_ERR_PERMITTED_VIOLATION},  // past 172.16/12
        {"IP:8.8.8.8", "8.8.8.8", X509_V_ERR_PERMITTED_VIOLATION},
        {"IP:192.0.2.2", "192.0.2.2", X509_V_ERR_PERMITTED_VIOLATION},
        {"IP:2001:db8::1", "2001:db8::1", X509_V_ERR_PERMITTED_VIOLATION},
        {"IP:fe80::1", "fe80::1", X509_V_ERR_PERMITTED_VIOLATION},
        {"DNS:shrine.example", "shrine.example", X509_V_ERR_PERMITTED_VIOLATION},
        {"DNS:localhost,IP:8.8.8.8", "localhost", X509_V_ERR_PERMITTED_VIOLATION},
        {"DNS:localhost,email:shrine@example.com", "localhost", X509_V_ERR_PERMITTED_VIOLATION},
        {"DNS:localhost,URI:https://shrine.example/", "localhost", X509_V_ERR_PERMITTED_VIOLATION},
    };
    for (const auto& c : cases) {
        const Cert forged = SignedByTheCa(files, c.names);
        EXPECT_EQ(Verify(files, forged.get(), c.host, now), c.result) << c.names;
    }
}

TEST(TlsFilesTest, TheServerCertificateNamesTheLanAddressesAsked) {
    const TempDir dir;
    const std::time_t now = std::time(nullptr);
    const TlsFiles loopback(dir.Path());
    EXPECT_EQ(loopback.EnsureCreated(now), Outcome::Created);
    const std::string ca = Read(loopback.CaCertificate());
    const auto verify = [&](const char* host) {
        return Verify(loopback, ReadCert(loopback.ServerCertificate()).get(), host, now);
    };
    EXPECT_EQ(verify("192.168.1.20"), X509_V_ERR_IP_ADDRESS_MISMATCH);

    const TlsFiles lan(dir.Path(), {"192.168.1.20", "fd00::5"});
    EXPECT_EQ(lan.EnsureCreated(now), Outcome::RenewedServer);
    for (const char* host : {"192.168.1.20", "fd00::5", "127.0.0.1", "localhost"}) {
        EXPECT_EQ(verify(host), X509_V_OK) << host;
    }
    EXPECT_EQ(verify("192.168.1.21"), X509_V_ERR_IP_ADDRESS_MISMATCH);
    // The same addresses, spelt and ordered otherwise, are no change.
    EXPECT_EQ(TlsFiles(dir.Path(), {"FD00:0::5", "192.168.1.20"}).EnsureCreated(now),
              Outcome::Kept);
    // Back to loopback only: a phone no longer finds the machine there.
    EXPECT_EQ(loopback.EnsureCreated(now), Outcome::RenewedServer);
    EXPECT_EQ(verify("192.168.1.20"), X509_V_ERR_IP_ADDRESS_MISMATCH);
    EXPECT_EQ(Read(loopback.CaCertificate()), ca);  // phones keep trusting the one CA

    // A certificate an operator put there is theirs: its names stay as they are.
    const Key operatorKey(EVP_EC_gen("P-256"));
    Cert own =
        Signed(ReadCert(loopback.CaCertificate()).get(), operatorKey.get(), "DNS:shrine.example");
    WriteCert(loopback.ServerCertificate(), own.get());
    const std::string theirs = Read(loopback.ServerCertificate());
    EXPECT_EQ(lan.EnsureCreated(now), Outcome::Kept);
    EXPECT_EQ(Read(loopback.ServerCertificate()), theirs);
}

TEST(TlsFilesTest, AddressesOutsideThePrivateRangesAreRefused) {
    const TempDir dir;
    for (const char* address :
         {"8.8.8.8", "2001:db8::1", "172.32.0.1", "127.0.0.1", "shrine.example"}) {
        try {
            TlsFiles(dir.Path(), {"192.168.1.20", address});
            ADD_FAILURE() << address << " was taken";
        } catch (const std::invalid_argument& error) {
            EXPECT_NE(std::string(error.what()).find(address), std::string::npos) << error.what();
            EXPECT_NE(std::string(error.what()).find("192.168.0.0/16"), std::string::npos);
        }
    }
    EXPECT_FALSE(std::filesystem::exists(TlsFiles(dir.Path()).CaCertificate()));
}

// The CA with the name constraints of an earlier server, signed with its own key.
Cert OlderAuthority(const TlsFiles& files, const char* constraints) {
    const Key caKey = ReadKey(files.CaKey());
    Cert old(X509_new());
    X509_set_version(old.get(), 2);
    ASN1_INTEGER_set(X509_get_serialNumber(old.get()), 9);
    X509_gmtime_adj(X509_getm_notBefore(old.get()), -60);
    X509_gmtime_adj(X509_getm_notAfter(old.get()), 3650 * kDay);
    X509_set_pubkey(old.get(), caKey.get());
    X509_set_subject_name(old.get(), X509_get_subject_name(ReadCert(files.CaCertificate()).get()));
    X509_set_issuer_name(old.get(), X509_get_subject_name(old.get()));
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    X509V3_set_ctx(&context, old.get(), old.get(), nullptr, nullptr, 0);
    for (const auto& [nid, value] : {std::pair{NID_basic_constraints, "critical,CA:TRUE,pathlen:0"},
                                     std::pair{NID_name_constraints, constraints}}) {
        X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
        X509_add_ext(old.get(), extension, -1);
        X509_EXTENSION_free(extension);
    }
    X509_sign(old.get(), caKey.get(), EVP_sha256());
    return old;
}

TEST(TlsFilesTest, AnAuthorityWithOlderConstraintsIsReplaced) {
    const char* older[] = {
        // Host names and addresses only: mail and URI names open.
        "critical,permitted;DNS:localhost",
        // Loopback only: no phone on the network could trust the server.
        "critical,permitted;DNS:localhost,permitted;IP:127.0.0.1/255.255.255.255,"
        "permitted;IP:::1/ffff:ffff:ffff:ffff:ffff:ffff:ffff:ffff,"
        "permitted;email:invalid,permitted;URI:invalid",
    };
    for (const char* constraints : older) {
        const TempDir dir;
        const std::time_t now = std::time(nullptr);
        const TlsFiles lan(dir.Path(), {"192.168.1.20"});
        lan.EnsureCreated(now);
        WriteCert(lan.CaCertificate(), OlderAuthority(lan, constraints).get());
        EXPECT_EQ(lan.EnsureCreated(now), Outcome::NewAuthority) << constraints;
        // The new one vouches for the phone's way in.
        EXPECT_EQ(Verify(lan, ReadCert(lan.ServerCertificate()).get(), "192.168.1.20", now),
                  X509_V_OK);
        EXPECT_EQ(lan.EnsureCreated(now), Outcome::Kept);
    }
}

}  // namespace
}  // namespace shrine::test
