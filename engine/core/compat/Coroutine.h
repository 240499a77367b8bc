// <coroutine> for every toolchain the game builds with. The WebAssembly toolchain's libc++ 13 has
// only <experimental/coroutine>; its names are brought into std, so routines read the same there.
#pragma once

#if __has_include(<coroutine>)
#include <coroutine>
#else
#include <experimental/coroutine>

namespace std {
using std::experimental::coroutine_handle;
using std::experimental::coroutine_traits;
using std::experimental::noop_coroutine;
using std::experimental::noop_coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std
#endif
