#pragma once
// Collections kept as one Prefs text each: Base64 of the binary-formatter stream of the
// collection, the way the runtime's formatter leaves it in a MemoryStream buffer (the
// stream, then zeros up to the buffer's capacity).

#include <optional>
#include <string>
#include <string_view>

#include "engine/store/IntStringDictionary.h"

class PrefsUtility {
  public:
    // Sets the key's text; the caller saves.
    static void SaveDict(std::string_view key, const engine::IntStringDictionary& dictionary);
    // An empty dictionary when the key is absent (or holds a null). Throws
    // PrefsFormatError, naming the key, when the text cannot be read: a caller must then
    // not save over it, or the stored collection is lost.
    static engine::IntStringDictionary LoadDict(std::string_view key);

    static std::string Serialize(const engine::IntStringDictionary& dictionary);
    // None when the stream holds a null. Throws PrefsFormatError.
    static std::optional<engine::IntStringDictionary> Deserialize(std::string_view text);
};
