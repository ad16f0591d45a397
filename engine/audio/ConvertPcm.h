#pragma once
// SDL's sample conversion for whole buffers, shared by clip loading and the mixer.

#include <SDL_audio.h>

#include <vector>

namespace engine {

struct PcmFormat {
    SDL_AudioFormat format;
    int channels;
    int rate;
};

// Converts bytes in place from one interleaved format to another; false when SDL
// cannot, with its reason in SDL_GetError().
bool ConvertPcm(std::vector<Uint8>& bytes, PcmFormat from, PcmFormat to);

}  // namespace engine
