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
namespace iaido::co {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace iaido::co
#endif
