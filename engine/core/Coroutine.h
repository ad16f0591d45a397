#pragma once
// The coroutine vocabulary, from whichever header the standard library has: libc++ 14
// (the web build's) still keeps it in <experimental/coroutine>. Code that writes
// coroutine machinery includes this instead of <coroutine> and names engine::coro.

#if __has_include(<coroutine>)
#include <coroutine>
namespace engine::coro {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
}  // namespace engine::coro
#else
#include <experimental/coroutine>
namespace engine::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace engine::coro
#endif
