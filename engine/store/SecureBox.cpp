/*
 * Keeps a master key in a file and uses it to hide the names and values of protected entries. The
 * constructor reads the key, creating the file first if it is missing, derives one subkey for
 * names and one for values, and wipes the master. SealedName gives the lookup string for an entry,
 * and the caller passes that same string to Seal and Open.
 */
#include "engine/store/SecureBox.h"

#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/store/StoreError.h"

namespace engine {
namespace {

// The context and both subkey numbers feed the derivation: change one and entries already stored
// can no longer be found or opened.
constexpr char kKdfContext[crypto_kdf_CONTEXTBYTES + 1] = "ShrPrefs";
constexpr uint64_t kNameSubkey = 1;
constexpr uint64_t kValueSubkey = 2;

[[noreturn]] void FailFile(const std::string& doing, const std::filesystem::path& file) {
    throw StoreError("cannot " + doing + " secure key " + file.string() + ": " +
                     std::strerror(errno));
}

// Loops because one read may return less than asked. Reaching the end early still returns true,
// with the smaller count in got, so the caller must check it; false means a read error.
bool ReadAll(int fd, unsigned char* out, size_t size, size_t& got) {
    got = 0;
    while (got < size) {
        ssize_t n = read(fd, out + got, size - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0)
            break;
        got += static_cast<size_t>(n);
    }
    return true;
}

// Writes a fresh key to a private temporary file and links it into place, so a crash
// never leaves a half-written key and two starting copies of the game agree on one key.
// False when another process linked its key first.
bool CreateKeyFile(const std::filesystem::path& file) {
    unsigned char key[crypto_kdf_KEYBYTES];
    crypto_kdf_keygen(key);
    std::string temp = file.string() + ".XXXXXX";
    int fd = mkstemp(temp.data());  // mode 0600
    if (fd < 0)
        FailFile("create", file);
    bool ok = write(fd, key, sizeof key) == static_cast<ssize_t>(sizeof key) && fsync(fd) == 0;
    int savedErrno = errno;
    close(fd);
    sodium_memzero(key, sizeof key);
    bool linked = false;
    if (ok) {
        // link never replaces an existing file, so of two processes only one puts its key in
        // place; the other gets EEXIST, which is not a failure here.
        linked = link(temp.c_str(), file.c_str()) == 0;
        // A file system without hard links (the web page's): the page is the only process
        // that opens the store, so a rename unless the key appeared meanwhile does.
        if (!linked && (errno == EMLINK || errno == EPERM || errno == ENOSYS) &&
            access(file.c_str(), F_OK) != 0) {
            linked = rename(temp.c_str(), file.c_str()) == 0;
        }
        if (!linked && errno != EEXIST) {
            ok = false;
            savedErrno = errno;
        }
    }
    unlink(temp.c_str());
    if (!ok) {
        errno = savedErrno;
        FailFile("write", file);
    }
    // Syncing the file does not cover its name in the folder, so the folder is synced too.
    int dir = open(file.parent_path().c_str(), O_RDONLY | O_DIRECTORY);
    if (dir >= 0) {
        fsync(dir);
        close(dir);
    }
    return linked;
}

}  // namespace

SecureBox::SecureBox(const std::filesystem::path& keyFile) {
    if (sodium_init() < 0)
        throw StoreError("cannot start libsodium");
    int fd = open(keyFile.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0 && errno == ENOENT) {
        created_ = CreateKeyFile(keyFile);
        // Opened again by name, so a process that lost the race reads the winner's key, with
        // created_ left false.
        fd = open(keyFile.c_str(), O_RDONLY | O_CLOEXEC);
    }
    if (fd < 0)
        FailFile("open", keyFile);
    struct stat st {};
    // Tests the group and other bits: mode 0644 masks to 044 and is tightened, 0600 masks to 0.
    if (fstat(fd, &st) == 0 && (st.st_mode & 077) != 0) {
        Log::Error("secure key " + keyFile.string() +
                   " was readable by others; made it owner-only");
        fchmod(fd, 0600);
    }
    // One byte longer than a key, so an overlong file shows as a wrong count instead of passing as
    // a key.
    unsigned char master[crypto_kdf_KEYBYTES + 1];
    size_t got = 0;
    bool ok = ReadAll(fd, master, sizeof master, got);
    int savedErrno = errno;
    close(fd);
    if (!ok) {
        errno = savedErrno;
        FailFile("read", keyFile);
    }
    if (got != crypto_kdf_KEYBYTES) {
        sodium_memzero(master, sizeof master);
        throw StoreError("secure key " + keyFile.string() + " is damaged: it holds " +
                         std::to_string(got) + " bytes, not " +
                         std::to_string(crypto_kdf_KEYBYTES));
    }
    crypto_kdf_derive_from_key(nameKey_.data(), nameKey_.size(), kNameSubkey, kKdfContext, master);
    crypto_kdf_derive_from_key(valueKey_.data(), valueKey_.size(), kValueSubkey, kKdfContext,
                               master);
    sodium_memzero(master, sizeof master);
}

SecureBox::~SecureBox() {
    sodium_memzero(nameKey_.data(), nameKey_.size());
    sodium_memzero(valueKey_.data(), valueKey_.size());
}

// The hash has no random part: under one key a name gives the same 64 hex digits each time, which
// lookups depend on.
std::string SecureBox::SealedName(std::string_view name) const {
    unsigned char hash[32];
    crypto_generichash(hash, sizeof hash, reinterpret_cast<const unsigned char*>(name.data()),
                       name.size(), nameKey_.data(), nameKey_.size());
    char hex[sizeof hash * 2 + 1];
    sodium_bin2hex(hex, sizeof hex, hash, sizeof hash);
    return std::string(hex, sizeof hash * 2);
}

// The random nonce in front makes two seals of the same text differ. The sealed name is
// authenticated but not stored in the result. A plain text of 5 bytes gives 24 + 5 + 16 = 45
// bytes.
std::string SecureBox::Seal(std::string_view sealedName, std::string_view plain) const {
    constexpr size_t kNonce = crypto_aead_xchacha20poly1305_ietf_NPUBBYTES;
    std::string out(kNonce + plain.size() + crypto_aead_xchacha20poly1305_ietf_ABYTES, '\0');
    auto* bytes = reinterpret_cast<unsigned char*>(out.data());
    randombytes_buf(bytes, kNonce);
    unsigned long long written = 0;
    crypto_aead_xchacha20poly1305_ietf_encrypt(
        bytes + kNonce, &written, reinterpret_cast<const unsigned char*>(plain.data()),
        plain.size(), reinterpret_cast<const unsigned char*>(sealedName.data()), sealedName.size(),
        nullptr, bytes, valueKey_.data());
    return out;
}

std::optional<std::string> SecureBox::Open(std::string_view sealedName,
                                           std::string_view sealed) const {
    constexpr size_t kNonce = crypto_aead_xchacha20poly1305_ietf_NPUBBYTES;
    constexpr size_t kTag = crypto_aead_xchacha20poly1305_ietf_ABYTES;
    // Below 24 + 16 = 40 bytes the size subtraction that follows would wrap around; exactly 40 is
    // a sealed empty text.
    if (sealed.size() < kNonce + kTag)
        return std::nullopt;
    const auto* bytes = reinterpret_cast<const unsigned char*>(sealed.data());
    std::string plain(sealed.size() - kNonce - kTag, '\0');
    unsigned long long length = 0;
    if (crypto_aead_xchacha20poly1305_ietf_decrypt(
            reinterpret_cast<unsigned char*>(plain.data()), &length, nullptr, bytes + kNonce,
            sealed.size() - kNonce, reinterpret_cast<const unsigned char*>(sealedName.data()),
            sealedName.size(), bytes, valueKey_.data()) != 0) {
        return std::nullopt;
    }
    return plain;
}

}  // namespace engine
