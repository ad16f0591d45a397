#include "server/TlsFiles.h"

#include <fcntl.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509v3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>

namespace shrine_server {

namespace {

struct KeyFree {
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct CertFree {
    void operator()(X509* cert) const { X509_free(cert); }
};
using Key = std::unique_ptr<EVP_PKEY, KeyFree>;
using Cert = std::unique_ptr<X509, CertFree>;

[[noreturn]] void Fail(const std::string& what) {
    throw std::runtime_error("creating TLS files: " + what);
}

Key NewKey() {
    Key key(EVP_EC_gen("P-256"));
    if (!key) {
        Fail("EC P-256 key generation failed");
    }
    return key;
}

void AddExtension(X509* cert, X509* issuer, int nid, const char* value) {
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
    if (!ext || !X509_add_ext(cert, ext, -1)) {
        X509_EXTENSION_free(ext);
        Fail(std::string("extension ") + value);
    }
    X509_EXTENSION_free(ext);
}

Cert NewCertificate(EVP_PKEY* key, const char* commonName, long days) {
    Cert cert(X509_new());
    X509_set_version(cert.get(), 2);
    unsigned char serial[16];
    if (RAND_bytes(serial, sizeof serial) != 1) {
        Fail("no random serial number");
    }
    serial[0] &= 0x7f;
    BIGNUM* number = BN_bin2bn(serial, sizeof serial, nullptr);
    BN_to_ASN1_INTEGER(number, X509_get_serialNumber(cert.get()));
    BN_free(number);
    X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert.get()), days * 24 * 3600);
    X509_set_pubkey(cert.get(), key);
    X509_NAME* name = X509_get_subject_name(cert.get());
    X509_NAME_add_entry_by_txt(name, "O", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>("Omikuji Shrine"), -1, -1, 0);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>(commonName), -1, -1, 0);
    return cert;
}

void Sign(X509* cert, EVP_PKEY* issuerKey) {
    if (X509_sign(cert, issuerKey, EVP_sha256()) == 0) {
        Fail("signing failed");
    }
}

// Key files are created owner-only before a byte is written.
void WritePem(const std::filesystem::path& path, bool secret, auto&& write) {
    const int fd =
        ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, secret ? 0600 : 0644);
    if (fd < 0) {
        Fail("cannot write " + path.string());
    }
    if (secret) {
        ::fchmod(fd, 0600);
    }
    FILE* file = ::fdopen(fd, "w");
    const bool ok = file && write(file) == 1;
    if (file) {
        std::fclose(file);
    } else {
        ::close(fd);
    }
    if (!ok) {
        Fail("cannot write " + path.string());
    }
}

void WriteKey(const std::filesystem::path& path, EVP_PKEY* key) {
    WritePem(path, true, [key](FILE* file) {
        return PEM_write_PrivateKey(file, key, nullptr, nullptr, 0, nullptr, nullptr);
    });
}

void WriteCert(const std::filesystem::path& path, X509* cert) {
    WritePem(path, false, [cert](FILE* file) { return PEM_write_X509(file, cert); });
}

}  // namespace

TlsFiles::TlsFiles(const std::filesystem::path& dataDir) : dir_(dataDir) {}

void TlsFiles::EnsureCreated() const {
    namespace fs = std::filesystem;
    if (fs::exists(CaCertificate()) && fs::exists(ServerCertificate()) && fs::exists(ServerKey())) {
        return;
    }
    Key caKey = NewKey();
    Cert ca = NewCertificate(caKey.get(), "Omikuji Shrine local CA", 3650);
    X509_set_issuer_name(ca.get(), X509_get_subject_name(ca.get()));
    AddExtension(ca.get(), ca.get(), NID_basic_constraints, "critical,CA:TRUE,pathlen:0");
    AddExtension(ca.get(), ca.get(), NID_key_usage, "critical,keyCertSign,cRLSign");
    AddExtension(ca.get(), ca.get(), NID_subject_key_identifier, "hash");
    Sign(ca.get(), caKey.get());

    Key serverKey = NewKey();
    Cert server = NewCertificate(serverKey.get(), "localhost", 825);
    X509_set_issuer_name(server.get(), X509_get_subject_name(ca.get()));
    AddExtension(server.get(), ca.get(), NID_basic_constraints, "critical,CA:FALSE");
    AddExtension(server.get(), ca.get(), NID_key_usage, "critical,digitalSignature");
    AddExtension(server.get(), ca.get(), NID_ext_key_usage, "serverAuth");
    AddExtension(server.get(), ca.get(), NID_subject_alt_name, "DNS:localhost,IP:127.0.0.1");
    AddExtension(server.get(), ca.get(), NID_authority_key_identifier, "keyid:always");
    Sign(server.get(), caKey.get());

    fs::create_directories(dir_);
    WriteKey(CaKey(), caKey.get());
    WriteKey(ServerKey(), serverKey.get());
    WriteCert(ServerCertificate(), server.get());
    WriteCert(CaCertificate(), ca.get());
}

}  // namespace shrine_server
