#pragma once
// One spelling of the coroutine library for g++ (<coroutine>) and emscripten's libc++ 13
// (<experimental/coroutine>).
#if __has_include(<coroutine>)
#include <coroutine>
namespace iaido::co {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
}  // namespace iaido::co
#else
#include <experimental/coroutine>
// clang 14 warns at every coroutine that the experimental traits go away in LLVM 15; libc++ 13
// has nothing else, so the warning says nothing to us (it stays off for the rest of the file).
#if defined(__clang__)
#pragma clang diagnostic ignored "-Wdeprecated-experimental-coroutine"
#endif
namespace iaido::co {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace iaido::co
#endif
