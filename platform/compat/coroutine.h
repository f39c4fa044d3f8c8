#pragma once

// The C++20 coroutine names. A standard library without <coroutine> (libc++ before 14, as in
// the web toolchain) still has the same machinery under std::experimental, which clang accepts
// when the names are found in std.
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
