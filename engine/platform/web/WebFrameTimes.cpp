#include "engine/platform/web/WebFrameTimes.h"

#include <emscripten.h>

#include <algorithm>
#include <array>

namespace engine {
namespace {

// clang-format off
EM_JS(void, MarkFirstFrameJs, (), { performance.mark('shrine-first-frame'); });
// clang-format on

// Ten seconds of frames at 60 Hz; recording one is a store, so it stays on in every build.
std::array<float, 600> ring;
int recorded = 0;
bool marked = false;

}  // namespace

void RecordFrameTime(double ms) {
    ring[static_cast<size_t>(recorded) % ring.size()] = static_cast<float>(ms);
    ++recorded;
}

void MarkFirstFrame() {
    if (marked)
        return;
    marked = true;
    MarkFirstFrameJs();
}

}  // namespace engine

extern "C" {

EMSCRIPTEN_KEEPALIVE int shrine_frames() {
    return engine::recorded;
}

EMSCRIPTEN_KEEPALIVE int shrine_frame_times(float* out, int n) {
    const int size = static_cast<int>(engine::ring.size());
    const int count = std::clamp(n, 0, std::min(engine::recorded, size));
    for (int i = 0; i < count; ++i)
        out[i] = engine::ring[static_cast<size_t>((engine::recorded - count + i) % size)];
    return count;
}

}  // extern "C"
