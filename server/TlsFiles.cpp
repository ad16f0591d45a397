/*
 * Keeps a small certificate authority and a server certificate as PEM files in one folder, and
 * renews them when asked. The constructor only checks the LAN addresses and builds the list of
 * names; EnsureCreated reads the files, decides what is due and has it written. A new authority
 * brings a new server certificate with it, since the old one was signed with another key; a server
 * certificate that is due alone is signed with the stored CA key. The DER form and the fingerprint
 * are read afresh from ca.pem on each call.
 */
#include "server/TlsFiles.h"

#include <fcntl.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509v3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <memory>
#include <stdexcept>
#include <string>

#include "server/ClientAddress.h"
#include "server/PrivateNetwork.h"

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

// Null when the value does not parse.
X509_EXTENSION* MakeExtension(X509* cert, X509* issuer, int nid, const std::string& value) {
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    // Values such as "hash" and "keyid:always" are worked out from the certificates given here. A
    // value that spells out its names needs neither, so HasExtension passes null for both.
    X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
    return X509V3_EXT_conf_nid(nullptr, &ctx, nid, value.c_str());
}

void AddExtension(X509* cert, X509* issuer, int nid, const std::string& value) {
    X509_EXTENSION* ext = MakeExtension(cert, issuer, nid, value);
    // X509_add_ext stores a copy, so the extension is freed on both paths, and before Fail, which
    // throws.
    if (!ext || !X509_add_ext(cert, ext, -1)) {
        X509_EXTENSION_free(ext);
        Fail("extension " + value);
    }
    X509_EXTENSION_free(ext);
}

// Whether the certificate carries the extension exactly as the value makes it.
bool HasExtension(X509* cert, int nid, const std::string& value) {
    // Compares the encoded bytes, so the order of names counts: the same addresses in another
    // order are a difference. An absent extension gives a negative index and the answer false.
    const int at = X509_get_ext_by_NID(cert, nid, -1);
    X509_EXTENSION* wanted = at < 0 ? nullptr : MakeExtension(nullptr, nullptr, nid, value);
    const bool same =
        wanted && ASN1_OCTET_STRING_cmp(X509_EXTENSION_get_data(X509_get_ext(cert, at)),
                                        X509_EXTENSION_get_data(wanted)) == 0;
    X509_EXTENSION_free(wanted);
    return same;
}

// Whoever gets hold of the key can sign for loopback names and private network addresses
// only, never for a public name: the phones that trust the CA trust it for nothing else.
std::string AuthorityConstraints() {
    // The full masks narrow each loopback entry to one address. EnsureCreated compares this value,
    // once encoded, with the stored CA, so a change here, even of order, replaces the CA on the
    // next run and clients must trust the new one.
    std::string value =
        "critical,permitted;DNS:localhost,permitted;IP:127.0.0.1/255.255.255.255,"
        "permitted;IP:::1/ffff:ffff:ffff:ffff:ffff:ffff:ffff:ffff,";
    for (const auto& [network, mask] : PrivateNetwork::NetworksAndMasks()) {
        value += "permitted;IP:" + network + "/" + mask + ",";
    }
    // Kinds of name left out of the permitted ones are not limited at all: mail and URI
    // names may only be on the reserved host "invalid".
    return value + "permitted;email:invalid,permitted;URI:invalid";
}

bool SignedBy(X509* cert, X509* issuer) {
    const bool signedBy = X509_verify(cert, X509_get0_pubkey(issuer)) == 1;
    ERR_clear_error();  // a foreign certificate's failure is no error of the next TLS call
    return signedBy;
}

// Valid from an hour before now (clocks differ a little) for the given days.
Cert NewCertificate(EVP_PKEY* key, const char* commonName, long days, std::time_t now) {
    Cert cert(X509_new());
    // Versions count from zero, so 2 means X.509 v3, the one that allows extensions.
    X509_set_version(cert.get(), 2);
    unsigned char serial[16];
    if (RAND_bytes(serial, sizeof serial) != 1) {
        Fail("no random serial number");
    }
    // Clears the top bit so that the number stays within 16 bytes as a positive DER integer: 0xff
    // becomes 0x7f.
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

// Signing comes last, as it covers the names, dates and extensions; a later change would break the
// signature.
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
    // The mode given to open counts only for a file it creates; a key file that already exists has
    // its mode set here.
    if (secret) {
        ::fchmod(fd, 0600);
    }
    // Once fdopen succeeds the stream owns the descriptor and fclose closes it; on failure it is
    // closed directly. The throw waits until after that, so the descriptor does not stay open.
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
    return ReadPem<Cert>(path,
                         [](FILE* file) { return PEM_read_X509(file, nullptr, nullptr, nullptr); });
}

Key ReadKey(const std::filesystem::path& path) {
    return ReadPem<Key>(
        path, [](FILE* file) { return PEM_read_PrivateKey(file, nullptr, nullptr, nullptr); });
}

bool ValidUntilAfter(X509* cert, std::time_t when) {
    // X509_cmp_time gives 0 for a time it cannot read, so such a certificate counts as expiring.
    return X509_cmp_time(X509_get0_notAfter(cert), &when) > 0;
}

}  // namespace

TlsFiles::TlsFiles(const std::filesystem::path& dataDir,
                   const std::vector<std::string>& lanAddresses)
    : dir_(dataDir), serverNames_("DNS:localhost,IP:127.0.0.1,IP:::1") {
    std::vector<std::string> addresses;
    for (const std::string& address : lanAddresses) {
        if (!PrivateNetwork::Contains(address)) {
            throw std::invalid_argument(
                "the certificate names LAN addresses in the private ranges (" +
                PrivateNetwork::Ranges() + ") only, not " + address);
        }
        // One spelling per address, so that two spellings of the same address are equal for the
        // sort and unique below.
        addresses.push_back(*ClientAddress::Canonical(address));
    }
    // One order, so that the same addresses never look like a change of names.
    std::sort(addresses.begin(), addresses.end());
    // unique drops only neighbours, so it relies on the sort: b, a, b becomes a, b, b and then a,
    // b.
    addresses.erase(std::unique(addresses.begin(), addresses.end()), addresses.end());
    for (const std::string& address : addresses) {
        serverNames_ += ",IP:" + address;
    }
}

TlsFiles::Outcome TlsFiles::EnsureCreated(std::time_t now) const {
    const std::time_t renewBy = now + kRenewBeforeDays * 86400;
    const Cert ca = ReadCert(CaCertificate());
    // An authority limited otherwise than today (made before the limits, or before they
    // took in the private networks) is replaced, like one about to expire.
    const bool caDue = !ca ||
                       !HasExtension(ca.get(), NID_name_constraints, AuthorityConstraints()) ||
                       !ValidUntilAfter(ca.get(), renewBy);
    const Cert server = ReadCert(ServerCertificate());
    // Ours, for other addresses than asked; an operator's own certificate keeps its names.
    const bool otherNames = server && ca &&
                            !HasExtension(server.get(), NID_subject_alt_name, serverNames_) &&
                            SignedBy(server.get(), ca.get());
    // A server certificate without its key is of no use, so that counts as due. One that an
    // operator put here is also replaced once it nears its end.
    const bool serverDue = !server || !std::filesystem::exists(ServerKey()) ||
                           !ValidUntilAfter(server.get(), renewBy) || otherNames;
    if (!caDue && !serverDue) {
        return Outcome::Kept;
    }
    // Null when the CA is due or its key cannot be read. Without the key nothing more can be
    // signed under the old CA, so both cases fall through to a new authority.
    const Key caKey = caDue ? nullptr : ReadKey(CaKey());
    if (caKey) {
        CreateServer(ca.get(), caKey.get(), now);
        return Outcome::RenewedServer;
    }
    CreateAuthorityAndServer(now);
    // ca is what was read before the writing: if one was there, clients that trust it must switch
    // to the new one.
    return ca ? Outcome::NewAuthority : Outcome::Created;
}

void TlsFiles::CreateAuthorityAndServer(std::time_t now) const {
    Key caKey = NewKey();
    Cert ca = NewCertificate(caKey.get(), "Omikuji Shrine local CA", kAuthorityDays, now);
    X509_set_issuer_name(ca.get(), X509_get_subject_name(ca.get()));
    AddExtension(ca.get(), ca.get(), NID_basic_constraints, "critical,CA:TRUE,pathlen:0");
    AddExtension(ca.get(), ca.get(), NID_key_usage, "critical,keyCertSign,cRLSign");
    // Needs the public key already set. The server certificate's "keyid:always" takes up this
    // identifier, so it must be here before CreateServer runs.
    AddExtension(ca.get(), ca.get(), NID_subject_key_identifier, "hash");
    AddExtension(ca.get(), ca.get(), NID_name_constraints, AuthorityConstraints());
    Sign(ca.get(), caKey.get());
    std::filesystem::create_directories(dir_);
    WriteKey(CaKey(), caKey.get());
    CreateServer(ca.get(), caKey.get(), now);
    // Written last: when ca.pem was missing or due, a run cut short before this leaves it so, and
    // the next EnsureCreated starts over.
    WriteCert(CaCertificate(), ca.get());
}

void TlsFiles::CreateServer(X509* ca, EVP_PKEY* caKey, std::time_t now) const {
    Key serverKey = NewKey();
    Cert server = NewCertificate(serverKey.get(), "localhost", kServerDays, now);
    X509_set_issuer_name(server.get(), X509_get_subject_name(ca));
    AddExtension(server.get(), ca, NID_basic_constraints, "critical,CA:FALSE");
    AddExtension(server.get(), ca, NID_key_usage, "critical,digitalSignature");
    AddExtension(server.get(), ca, NID_ext_key_usage, "serverAuth");
    AddExtension(server.get(), ca, NID_subject_alt_name, serverNames_);
    AddExtension(server.get(), ca, NID_authority_key_identifier, "keyid:always");
    Sign(server.get(), caKey);
    WriteKey(ServerKey(), serverKey.get());
    WriteCert(ServerCertificate(), server.get());
}

std::string TlsFiles::CaCertificateDer() const {
    const Cert ca = ReadCert(CaCertificate());
    unsigned char* der = nullptr;
    // With a null pointer i2d_X509 allocates the buffer itself, which is why it is copied and
    // released with OPENSSL_free below.
    const int length = ca ? i2d_X509(ca.get(), &der) : 0;
    if (length <= 0) {
        return {};
    }
    std::string bytes(reinterpret_cast<const char*>(der), static_cast<size_t>(length));
    OPENSSL_free(der);
    return bytes;
}

std::string TlsFiles::CaFingerprint() const {
    const Cert ca = ReadCert(CaCertificate());
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned length = 0;
    if (!ca || X509_digest(ca.get(), EVP_sha256(), digest, &length) != 1) {
        return {};
    }
    std::string text;
    for (unsigned i = 0; i < length; ++i) {
        // Room for a colon, two digits and the final zero. The bytes 0x0A, 0xFF give "0A:FF".
        char hex[4];
        std::snprintf(hex, sizeof hex, i ? ":%02X" : "%02X", digest[i]);
        text += hex;
    }
    return text;
}

}  // namespace shrine_server
