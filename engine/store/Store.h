#pragma once
// The game's key/value store: every entry in memory, written to an SQLite file in the
// data folder by Save, all changes of one Save in one transaction (and, on the web, copied
// out to the browser's storage: engine/platform/DataFolder.h). The game uses one store per
// process, the current one, reached through Prefs and SecurePrefs; the app
// opens it at start-up and closes it (saving) at quit. Main thread only.

#include <array>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "engine/store/PrefValue.h"

namespace engine {

class PrefsDatabase;
class SecureBox;

class Store {
  public:
    static constexpr const char* kFileName = "prefs.sqlite3";
    static constexpr const char* kKeyFileName = "secure-prefs.key";

    // Opens the store in dataDir (created if missing) and makes it current, closing the
    // previous one first. Throws StoreError naming the file on failure.
    static Store& Open(const std::filesystem::path& dataDir);
    // Saves and closes the current store; nothing when none is open.
    static void Close();
    static bool IsOpen();
    // Throws std::logic_error when no store is open.
    static Store& Current();

    explicit Store(const std::filesystem::path& dataDir);
    // Saves what is pending; a failure is logged, since a destructor cannot report it.
    ~Store();
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    // Null when absent.
    const PrefValue* Find(PrefSpace space, std::string_view key) const;
    void Set(PrefSpace space, std::string_view key, PrefValue value);
    // Forgets every entry of both spaces; durable with the next Save.
    void DeleteAll();
    // Writes every change since the last Save in one transaction. On failure nothing is
    // written, the changes stay pending and StoreError is thrown.
    void Save();
    bool HasUnsavedChanges() const;

  private:
    // Sealing is SecurePrefs' business alone; game code sees only entries.
    friend class SecurePrefs;
    const SecureBox& Secure() const { return *secure_; }

    struct Space {
        std::map<std::string, PrefValue, std::less<>> entries;
        std::set<std::string, std::less<>> changed;
    };
    Space& Of(PrefSpace space) { return spaces_[static_cast<size_t>(space)]; }
    const Space& Of(PrefSpace space) const { return spaces_[static_cast<size_t>(space)]; }

    std::unique_ptr<PrefsDatabase> database_;
    std::unique_ptr<SecureBox> secure_;
    std::array<Space, 2> spaces_;
    bool cleared_ = false;
};

}  // namespace engine
