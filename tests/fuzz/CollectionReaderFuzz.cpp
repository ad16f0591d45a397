// libFuzzer target for the reader of stored collections. The first byte picks the input
// form: odd, the stored Base64 text through PrefsUtility; even, the raw stream. Whatever
// reads back must write and read back to the same dictionary.

#include <cstdint>
#include <cstdlib>
#include <span>
#include <string_view>

#include "engine/store/NrbfDictionaryCodec.h"
#include "engine/store/NrbfError.h"
#include "shell/store/PrefsFormatError.h"
#include "shell/store/PrefsUtility.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    std::span<const uint8_t> input(data + 1, size - 1);
    try {
        std::optional<engine::IntStringDictionary> read;
        if (data[0] & 1) {
            read = PrefsUtility::Deserialize(
                std::string_view(reinterpret_cast<const char*>(input.data()), input.size()));
        } else {
            read = engine::NrbfDictionaryCodec::Decode(input);
        }
        if (read && engine::NrbfDictionaryCodec::Decode(
                        engine::NrbfDictionaryCodec::Encode(*read)) != read) {
            std::abort();
        }
    } catch (const engine::NrbfError&) {
    } catch (const PrefsFormatError&) {
    }
    return 0;
}
