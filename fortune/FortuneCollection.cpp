/*
 * Reads and extends the stored dictionary of drawn fortunes. An addition goes through a full load
 * first, so unreadable text has been set aside before the key is written again.
 */
#include "fortune/FortuneCollection.h"

#include "engine/core/Log.h"
#include "engine/store/Prefs.h"
#include "shell/store/PrefKeys.h"
#include "shell/store/PrefsFormatError.h"

namespace Game {
namespace {

// Tries the plain key, then suffixes from 2 upwards, so an earlier backup is not overwritten.
std::string FreeBackupKey() {
    std::string key = FortuneCollection::kBackupKey;
    for (int n = 2; engine::Prefs::HasKey(key); ++n)
        key = std::string(FortuneCollection::kBackupKey) + "." + std::to_string(n);
    return key;
}

}  // namespace

engine::IntStringDictionary FortuneCollection::Load() {
    try {
        return PrefKeys::Read(PrefKeys::chara);
    } catch (const PrefsFormatError& e) {
        const std::string backup = FreeBackupKey();
        // Copies the raw string, because the typed read is what has just failed.
        engine::Prefs::SetString(backup, engine::Prefs::GetString(PrefKeys::chara.name));
        // Once the text is safe, an empty collection in its place stops the next load from
        // backing it up again.
        PrefKeys::Write(PrefKeys::chara, engine::IntStringDictionary{});
        engine::Prefs::Save();
        engine::Log::Error(std::string(e.what()) + "; kept under '" + backup +
                           "', going on with an empty collection");
        return {};
    }
}

void FortuneCollection::Add(int32_t id, const std::string& description) {
    engine::IntStringDictionary collection = Load();
    // A duplicate id keeps its first description and skips the write.
    if (!collection.Add(id, description))
        return;
    PrefKeys::Write(PrefKeys::chara, collection);
    engine::Prefs::Save();
}

}  // namespace Game
