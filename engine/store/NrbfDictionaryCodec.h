#pragma once
// The runtime's generic Dictionary<Int32, String> in its binary-formatter (MS-NRBF)
// stream form. The writer produces exactly what the runtime writes for the same
// dictionary; the reader also takes the variants other runtimes and writers produce.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "engine/store/IntStringDictionary.h"

namespace engine {

class NrbfDictionaryCodec {
  public:
    // The stream bytes up to and including the end record.
    static std::vector<uint8_t> Encode(const IntStringDictionary& dictionary);
    // Reads up to the end record and ignores what follows it. None when the stream's
    // object is a null. Throws NrbfError for anything that is not such a dictionary.
    static std::optional<IntStringDictionary> Decode(std::span<const uint8_t> bytes);
};

}  // namespace engine
