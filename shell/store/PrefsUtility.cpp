/*
 * Turns a dictionary into Prefs text and back: encode, pad with zeros, Base64, then the reverse.
 * Both kinds of decoding failure leave here as PrefsFormatError, so callers need to catch one
 * type.
 */
#include "shell/store/PrefsUtility.h"

#include "engine/store/Base64.h"
#include "engine/store/NrbfDictionaryCodec.h"
#include "engine/store/NrbfError.h"
#include "engine/store/Prefs.h"
#include "shell/store/PrefsFormatError.h"

namespace {

// A MemoryStream starts at 256 bytes and doubles whenever a write would overflow it;
// the formatter never writes more than 256 bytes at once, so doubling always suffices.
size_t BufferCapacity(size_t length) {
    // A length of 256 stays at 256, while 257 to 512 gives 512 and 600 gives 1024.
    size_t capacity = 256;
    while (capacity < length)
        capacity *= 2;
    return capacity;
}

}  // namespace

void PrefsUtility::SaveDict(std::string_view key, const engine::IntStringDictionary& dictionary) {
    engine::Prefs::SetString(key, Serialize(dictionary));
}

engine::IntStringDictionary PrefsUtility::LoadDict(std::string_view key) {
    if (!engine::Prefs::HasKey(key))
        return {};
    try {
        // A stream that holds a null comes back as nullopt and is read as an empty dictionary, the
        // same as an absent key.
        return Deserialize(engine::Prefs::GetString(key)).value_or(engine::IntStringDictionary{});
    } catch (const PrefsFormatError& e) {
        // Deserialize does not know the key, so the error is thrown again with the key in front.
        throw PrefsFormatError("stored collection '" + std::string(key) + "': " + e.what());
    }
}

std::string PrefsUtility::Serialize(const engine::IntStringDictionary& dictionary) {
    std::vector<uint8_t> buffer = engine::NrbfDictionaryCodec::Encode(dictionary);
    // The padding is part of the stored text, so Decode later receives these zeros after the
    // stream.
    buffer.resize(BufferCapacity(buffer.size()), 0);
    return engine::Base64::Encode(buffer);
}

std::optional<engine::IntStringDictionary> PrefsUtility::Deserialize(std::string_view text) {
    std::optional<std::vector<uint8_t>> bytes = engine::Base64::Decode(text);
    if (!bytes)
        throw PrefsFormatError("the text is not Base64");
    try {
        return engine::NrbfDictionaryCodec::Decode(*bytes);
    } catch (const engine::NrbfError& e) {
        throw PrefsFormatError(e.what());
    }
}
