#pragma once
// Whether this processor runs the store's wide (AVX2) decoding paths.

namespace engine {

#if defined(__x86_64__)
inline bool HasAvx2() {
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}
#else
inline bool HasAvx2() {
    return false;
}
#endif

}  // namespace engine
