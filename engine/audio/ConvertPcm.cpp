#include "engine/audio/ConvertPcm.h"

#include <algorithm>

namespace engine {

bool ConvertPcm(std::vector<Uint8>& bytes, PcmFormat from, PcmFormat to) {
    SDL_AudioCVT cvt;
    const int built =
        SDL_BuildAudioCVT(&cvt, from.format, static_cast<Uint8>(from.channels), from.rate,
                          to.format, static_cast<Uint8>(to.channels), to.rate);
    if (built < 0)
        return false;
    if (built == 0)
        return true;
    // SDL converts in the buffer and may need up to len_mult times the input.
    const int length = static_cast<int>(bytes.size());
    bytes.resize(bytes.size() * static_cast<std::size_t>(std::max(cvt.len_mult, 1)));
    cvt.buf = bytes.data();
    cvt.len = length;
    if (SDL_ConvertAudio(&cvt) != 0)
        return false;
    bytes.resize(static_cast<std::size_t>(cvt.len_cvt));
    return true;
}

}  // namespace engine
