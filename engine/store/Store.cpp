/*
 * Holds all entries in memory and writes only changed ones back to the database. The constructor
 * loads the rows into one map per space, Find and Set work on those maps alone, and Save hands the
 * keys marked by Set to the database in one commit. A single static pointer owns the current
 * store, which Open replaces and Close saves and drops.
 */
#include "engine/store/Store.h"

#include <stdexcept>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/platform/DataFolder.h"
#include "engine/store/PrefsDatabase.h"
#include "engine/store/SecureBox.h"
#include "engine/store/StoreError.h"

namespace engine {
namespace {

std::unique_ptr<Store>& CurrentStore() {
    static std::unique_ptr<Store> store;
    return store;
}

std::filesystem::path PrepareDataDir(const std::filesystem::path& dataDir) {
    std::error_code error;
    std::filesystem::create_directories(dataDir, error);
    if (error) {
        throw StoreError("cannot create data folder " + dataDir.string() + ": " + error.message());
    }
    return dataDir;
}

}  // namespace

Store& Store::Open(const std::filesystem::path& dataDir) {
    Close();
    CurrentStore() = std::make_unique<Store>(dataDir);
    return *CurrentStore();
}

void Store::Close() {
    auto& store = CurrentStore();
    if (!store)
        return;
    // If Save throws, the store stays current with its changes pending, and Open does not go on to
    // replace it.
    store->Save();
    store.reset();
}

bool Store::IsOpen() {
    return CurrentStore() != nullptr;
}

Store& Store::Current() {
    if (!CurrentStore())
        throw std::logic_error("the store is used before Store::Open");
    return *CurrentStore();
}

// database_ is declared before secure_ and so is built first; its initializer creates the folder
// the key file needs.
Store::Store(const std::filesystem::path& dataDir)
    : database_(std::make_unique<PrefsDatabase>(PrepareDataDir(dataDir) / kFileName)),
      secure_(std::make_unique<SecureBox>(dataDir / kKeyFileName)) {
    size_t sealed = 0;
    for (PrefsDatabase::Row& row : database_->LoadAll()) {
        if (row.space == PrefSpace::Sealed)
            ++sealed;
        Of(row.space).entries.emplace(std::move(row.key), std::move(row.value));
    }
    if (secure_->CreatedKey())
        PersistDataFolder();  // a new key must outlive the page as the values it seals do
    if (secure_->CreatedKey() && sealed > 0) {
        Log::Error("secure key " + (dataDir / kKeyFileName).string() +
                   " was missing; a new one was made and " + std::to_string(sealed) +
                   " protected values saved under the old key cannot be read");
    }
}

Store::~Store() {
    if (!HasUnsavedChanges())
        return;
    try {
        Save();
    } catch (const std::exception& e) {
        Log::Error(e.what());
    }
}

// The pointer leads into the map: a later Set of the key changes the value behind it, and
// DeleteAll leaves it dangling.
const PrefValue* Store::Find(PrefSpace space, std::string_view key) const {
    const auto& entries = Of(space).entries;
    auto it = entries.find(key);
    return it == entries.end() ? nullptr : &it->second;
}

void Store::Set(PrefSpace space, std::string_view key, PrefValue value) {
    Space& s = Of(space);
    auto it = s.entries.find(key);
    if (it == s.entries.end()) {
        s.entries.emplace(std::string(key), std::move(value));
    } else {
        it->second = std::move(value);
    }
    if (!s.changed.contains(key))
        s.changed.emplace(key);
}

// Pending writes are dropped with their entries. cleared_ has the next Save empty the table before
// it writes, so keys set after this call are kept.
void Store::DeleteAll() {
    for (Space& s : spaces_) {
        s.entries.clear();
        s.changed.clear();
    }
    cleared_ = true;
}

bool Store::HasUnsavedChanges() const {
    return cleared_ || !spaces_[0].changed.empty() || !spaces_[1].changed.empty();
}

void Store::Save() {
    if (!HasUnsavedChanges())
        return;
    std::vector<PrefsDatabase::Row> rows;
    for (PrefSpace space : {PrefSpace::Plain, PrefSpace::Sealed}) {
        const Space& s = Of(space);
        // The lookup cannot miss: only Set adds to changed, after storing the entry, and DeleteAll
        // empties both.
        for (const std::string& key : s.changed)
            rows.push_back({space, key, s.entries.find(key)->second});
    }
    database_->Commit(cleared_, rows);
    // Reached only when Commit did not throw, so a failed save keeps its changes for the next try.
    cleared_ = false;
    for (Space& s : spaces_)
        s.changed.clear();
    PersistDataFolder();
}

}  // namespace engine
