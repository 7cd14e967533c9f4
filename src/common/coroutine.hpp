#pragma once
// The coroutine library as skv::coro, wherever the standard library keeps it.
// <coroutine>, or <experimental/coroutine> in clang 14's libc++ (as Emscripten 3.1 ships it).

#if __has_include(<coroutine>)
#include <coroutine>
namespace skv::coro {
using std::coroutine_handle;
using std::noop_coroutine;
using std::suspend_always;
using std::suspend_never;
}  // namespace skv::coro
#else
#include <experimental/coroutine>
namespace skv::coro {
using std::experimental::coroutine_handle;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace skv::coro
#endif
