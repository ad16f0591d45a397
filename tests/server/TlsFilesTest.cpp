// The local CA: limited to loopback names, and its server certificate renewed before it
// expires, under the same CA while that one lasts.

#include <gtest/gtest.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>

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

Cert ReadCert(const std::filesystem::path& path) {
    FILE* file = std::fopen(path.c_str(), "r");
    Cert cert(file ? PEM_read_X509(file, nullptr, nullptr, nullptr) : nullptr);
    if (file) {
        std::fclose(file);
    }
    return cert;
}

// Verifies cert for host against the CA of files, at the given time.
int Verify(const TlsFiles& files, X509* cert, const char* host, std::time_t at) {
    const Cert ca = ReadCert(files.CaCertificate());
    X509_STORE* store = X509_STORE_new();
    X509_STORE_add_cert(store, ca.get());
    X509_STORE_CTX* context = X509_STORE_CTX_new();
    X509_STORE_CTX_init(context, store, cert, nullptr);
    X509_VERIFY_PARAM* param = X509_STORE_CTX_get0_param(context);
    X509_VERIFY_PARAM_set_time(param, at);
    X509_VERIFY_PARAM_set1_host(param, host, 0);
    const int result = X509_verify_cert(context) == 1 ? X509_V_OK : X509_STORE_CTX_get_error(context);
    X509_STORE_CTX_free(context);
    X509_STORE_free(store);
    return result;
}

// A certificate for the given subject names, signed with the CA's own key.
Cert SignedByTheCa(const TlsFiles& files, const char* names) {
    FILE* keyFile = std::fopen(files.CaKey().c_str(), "r");
    std::unique_ptr<EVP_PKEY, KeyFree> caKey(
        PEM_read_PrivateKey(keyFile, nullptr, nullptr, nullptr));
    std::fclose(keyFile);
    const Cert ca = ReadCert(files.CaCertificate());
    Cert forged(X509_new());
    X509_set_version(forged.get(), 2);
    ASN1_INTEGER_set(X509_get_serialNumber(forged.get()), 7);
    X509_gmtime_adj(X509_getm_notBefore(forged.get()), -60);
    X509_gmtime_adj(X509_getm_notAfter(forged.get()), 3600);
    X509_set_pubkey(forged.get(), caKey.get());
    X509_set_issuer_name(forged.get(), X509_get_subject_name(ca.get()));
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    X509V3_set_ctx(&context, ca.get(), forged.get(), nullptr, nullptr, 0);
    X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, NID_subject_alt_name, names);
    X509_add_ext(forged.get(), extension, -1);
    X509_EXTENSION_free(extension);
    X509_sign(forged.get(), caKey.get(), EVP_sha256());
    return forged;
}

TEST(TlsFilesTest, TheServerCertificateIsRenewedBeforeItExpires) {
    const TempDir dir;
    const TlsFiles files(dir.Path());
    const std::time_t now = std::time(nullptr);
    EXPECT_EQ(files.EnsureCreated(now), Outcome::Created);
    EXPECT_EQ(files.EnsureCreated(now + kDay), Outcome::Kept);
    const std::string ca = Read(files.CaCertificate());
    const std::string server = Read(files.ServerCertificate());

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
    EXPECT_EQ(files.EnsureCreated(nearExpiry + (TlsFiles::kServerDays - 20) * kDay),
              Outcome::NewAuthority);
    EXPECT_NE(Read(files.CaCertificate()), ca);
}

TEST(TlsFilesTest, TheAuthoritySignsForLoopbackNamesOnly) {
    const TempDir dir;
    const TlsFiles files(dir.Path());
    const std::time_t now = std::time(nullptr);
    files.EnsureCreated(now);
    const Cert server = ReadCert(files.ServerCertificate());
    EXPECT_EQ(Verify(files, server.get(), "localhost", now), X509_V_OK);
    EXPECT_EQ(X509_check_ip_asc(server.get(), "::1", 0), 1);
    EXPECT_EQ(X509_check_ip_asc(server.get(), "127.0.0.1", 0), 1);

    // A certificate signed with the CA's own key for names beyond loopback does not verify;
    // a kind of name the constraints left out would be unlimited.
    const std::pair<const char*, const char*> cases[] = {
        {"DNS:shrine.example", "shrine.example"},
        {"DNS:localhost,email:shrine@example.com", "localhost"},
        {"DNS:localhost,URI:https://shrine.example/", "localhost"},
    };
    for (const auto& [names, host] : cases) {
        const Cert forged = SignedByTheCa(files, names);
        EXPECT_EQ(Verify(files, forged.get(), host, now), X509_V_ERR_PERMITTED_VIOLATION) << names;
    }
}

TEST(TlsFilesTest, AnAuthorityWithMailAndUriNamesOpenIsReplaced) {
    const TempDir dir;
    const TlsFiles files(dir.Path());
    const std::time_t now = std::time(nullptr);
    files.EnsureCreated(now);
    // As the earlier servers made it: host names and addresses only.
    FILE* keyFile = std::fopen(files.CaKey().c_str(), "r");
    ASSERT_NE(keyFile, nullptr);
    std::unique_ptr<EVP_PKEY, KeyFree> caKey(
        PEM_read_PrivateKey(keyFile, nullptr, nullptr, nullptr));
    std::fclose(keyFile);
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
    for (const auto& [nid, value] :
         {std::pair{NID_basic_constraints, "critical,CA:TRUE,pathlen:0"},
          std::pair{NID_name_constraints, "critical,permitted;DNS:localhost"}}) {
        X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
        X509_add_ext(old.get(), extension, -1);
        X509_EXTENSION_free(extension);
    }
    ASSERT_GT(X509_sign(old.get(), caKey.get(), EVP_sha256()), 0);
    FILE* caFile = std::fopen(files.CaCertificate().c_str(), "w");
    ASSERT_NE(caFile, nullptr);
    PEM_write_X509(caFile, old.get());
    std::fclose(caFile);
    EXPECT_EQ(files.EnsureCreated(now), Outcome::NewAuthority);
}

}  // namespace
}  // namespace shrine::test
