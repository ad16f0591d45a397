#pragma once
// Whether this build may start threads of its own. The web build has none: a browser
// gives threads only to cross-origin-isolated pages, so what would run on a thread of
// ours runs on the main loop there.

namespace engine {

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
inline constexpr bool kHasThreads = false;
#else
inline constexpr bool kHasThreads = true;
#endif

}  // namespace engine
