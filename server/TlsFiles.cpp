#include "server/TlsFiles.h"

#include <fcntl.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509v3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>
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

// Valid from an hour before now (clocks differ a little) for the given days.
Cert NewCertificate(EVP_PKEY* key, const char* commonName, long days, std::time_t now) {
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
    X509_time_adj_ex(X509_getm_notBefore(cert.get()), 0, -3600, &now);
    X509_time_adj_ex(X509_getm_notAfter(cert.get()), static_cast<int>(days), 0, &now);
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

// Null when the file is missing or unreadable.
template <typename Result, typename Read>
Result ReadPem(const std::filesystem::path& path, Read read) {
    FILE* file = std::fopen(path.c_str(), "r");
    if (!file) {
        return nullptr;
    }
    Result result(read(file));
    std::fclose(file);
    return result;
}

Cert ReadCert(const std::filesystem::path& path) {
    return ReadPem<Cert>(path, [](FILE* file) { return PEM_read_X509(file, nullptr, nullptr, nullptr); });
}

Key ReadKey(const std::filesystem::path& path) {
    return ReadPem<Key>(path,
                        [](FILE* file) { return PEM_read_PrivateKey(file, nullptr, nullptr, nullptr); });
}

bool ValidUntilAfter(X509* cert, std::time_t when) {
    return X509_cmp_time(X509_get0_notAfter(cert), &when) > 0;
}

// Whether the authority's name constraints cover host names, addresses, mail and URIs.
bool LimitsEveryKindOfName(X509* ca) {
    auto* constraints = static_cast<NAME_CONSTRAINTS*>(
        X509_get_ext_d2i(ca, NID_name_constraints, nullptr, nullptr));
    if (!constraints) {
        return false;
    }
    bool dns = false, address = false, mail = false, uri = false;
    for (int i = 0; i < sk_GENERAL_SUBTREE_num(constraints->permittedSubtrees); ++i) {
        const int type = sk_GENERAL_SUBTREE_value(constraints->permittedSubtrees, i)->base->type;
        dns = dns || type == GEN_DNS;
        address = address || type == GEN_IPADD;
        mail = mail || type == GEN_EMAIL;
        uri = uri || type == GEN_URI;
    }
    NAME_CONSTRAINTS_free(constraints);
    return dns && address && mail && uri;
}

}  // namespace

TlsFiles::TlsFiles(const std::filesystem::path& dataDir) : dir_(dataDir) {}

TlsFiles::Outcome TlsFiles::EnsureCreated(std::time_t now) const {
    const std::time_t renewBy = now + kRenewBeforeDays * 86400;
    const Cert ca = ReadCert(CaCertificate());
    // An authority made before it was limited to loopback names is replaced, like one
    // about to expire: only a limited one may stay trusted.
    const bool caDue =
        !ca || !LimitsEveryKindOfName(ca.get()) || !ValidUntilAfter(ca.get(), renewBy);
    const Cert server = ReadCert(ServerCertificate());
    const bool serverDue =
        !server || !std::filesystem::exists(ServerKey()) || !ValidUntilAfter(server.get(), renewBy);
    if (!caDue && !serverDue) {
        return Outcome::Kept;
    }
    const Key caKey = caDue ? nullptr : ReadKey(CaKey());
    if (caKey) {
        CreateServer(ca.get(), caKey.get(), now);
        return Outcome::RenewedServer;
    }
    CreateAuthorityAndServer(now);
    return ca ? Outcome::NewAuthority : Outcome::Created;
}

void TlsFiles::CreateAuthorityAndServer(std::time_t now) const {
    Key caKey = NewKey();
    Cert ca = NewCertificate(caKey.get(), "Omikuji Shrine local CA", kAuthorityDays, now);
    X509_set_issuer_name(ca.get(), X509_get_subject_name(ca.get()));
    AddExtension(ca.get(), ca.get(), NID_basic_constraints, "critical,CA:TRUE,pathlen:0");
    AddExtension(ca.get(), ca.get(), NID_key_usage, "critical,keyCertSign,cRLSign");
    AddExtension(ca.get(), ca.get(), NID_subject_key_identifier, "hash");
    // Whoever gets hold of the key can sign for loopback names only.
    AddExtension(ca.get(), ca.get(), NID_name_constraints,
                 "critical,permitted;DNS:localhost,permitted;IP:127.0.0.1/255.255.255.255,"
                 "permitted;IP:::1/ffff:ffff:ffff:ffff:ffff:ffff:ffff:ffff,"
                 // Kinds of name left out of the permitted ones are not limited at all:
                 // mail and URI names may only be on the reserved host "invalid".
                 "permitted;email:invalid,permitted;URI:invalid");
    Sign(ca.get(), caKey.get());
    std::filesystem::create_directories(dir_);
    WriteKey(CaKey(), caKey.get());
    CreateServer(ca.get(), caKey.get(), now);
    WriteCert(CaCertificate(), ca.get());
}

void TlsFiles::CreateServer(X509* ca, EVP_PKEY* caKey, std::time_t now) const {
    Key serverKey = NewKey();
    Cert server = NewCertificate(serverKey.get(), "localhost", kServerDays, now);
    X509_set_issuer_name(server.get(), X509_get_subject_name(ca));
    AddExtension(server.get(), ca, NID_basic_constraints, "critical,CA:FALSE");
    AddExtension(server.get(), ca, NID_key_usage, "critical,digitalSignature");
    AddExtension(server.get(), ca, NID_ext_key_usage, "serverAuth");
    AddExtension(server.get(), ca, NID_subject_alt_name, "DNS:localhost,IP:127.0.0.1,IP:::1");
    AddExtension(server.get(), ca, NID_authority_key_identifier, "keyid:always");
    Sign(server.get(), caKey);
    WriteKey(ServerKey(), serverKey.get());
    WriteCert(ServerCertificate(), server.get());
}

}  // namespace shrine_server
