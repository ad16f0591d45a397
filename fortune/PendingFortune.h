#pragma once

#include <cstdint>
#include <string>
// The fortune a draw gave, kept in the store from the draw until it joins the collection.
// The current result lives in memory only; this is what survives the app closing
// mid-reveal. Only a fortune whose slip was shown is filed.

namespace Game {

class PendingFortune {
  public:
    // Every draw: the fortune becomes the current result and the pending one, not yet
    // shown; saved.
    static void Draw(int32_t id, std::string grade, std::string description, int32_t point);
    // The result slip is on screen; saved.
    static void MarkShown();
    // A drawn fortune waits for its reveal. Puts it back as the current result, for a
    // run that started after the draw.
    static bool RestoreUnrevealed();
    // Files a shown fortune in the collection and forgets it; an unshown one stays.
    static void FileIfShown();
};

}  // namespace Game
