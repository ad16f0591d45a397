#pragma once
// The fortunes this device has drawn, kept under "chara". A stored text that cannot be
// read is never saved over: it moves to a backup key first and the game goes on with an
// empty collection, so what the player had can still be recovered.

#include <cstdint>
#include <string>

#include "engine/store/IntStringDictionary.h"

namespace Game {

class FortuneCollection {
  public:
    static constexpr int kFortuneCount = 70;
    // Where an unreadable "chara" goes ("chara.unreadable", then ".2", ".3"... if taken).
    static constexpr const char* kBackupKey = "chara.unreadable";

    // The stored collection; empty when absent or unreadable (then moved aside and saved).
    static engine::IntStringDictionary Load();
    // Adds the fortune unless its id is there already, then saves the store.
    static void Add(int32_t id, const std::string& description);
};

}  // namespace Game
