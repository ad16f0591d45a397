#pragma once
// The protection of SecurePrefs entries: a per-install key in its own owner-only file,
// keyed BLAKE2b for entry names (stable, unreadable) and XChaCha20-Poly1305 for values
// (unreadable, authenticated, bound to their entry name so a value moved under another
// name fails).

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class SecureBox {
  public:
    // Reads the key file, or creates it (mode 0600) when it is missing. Throws StoreError
    // for a key file that cannot be read, written or has the wrong size.
    explicit SecureBox(const std::filesystem::path& keyFile);
    ~SecureBox();
    SecureBox(const SecureBox&) = delete;
    SecureBox& operator=(const SecureBox&) = delete;

    // True when this open made a new key.
    bool CreatedKey() const { return created_; }

    std::string SealedName(std::string_view name) const;
    // nonce, ciphertext, tag
    std::string Seal(std::string_view sealedName, std::string_view plain) const;
    // None when the bytes fail authentication.
    std::optional<std::string> Open(std::string_view sealedName, std::string_view sealed) const;

  private:
    static constexpr size_t kKeyBytes = 32;
    std::array<unsigned char, kKeyBytes> nameKey_{};
    std::array<unsigned char, kKeyBytes> valueKey_{};
    bool created_ = false;
};

}  // namespace engine
