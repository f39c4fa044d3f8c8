#pragma once

#include <exception>
#include <utility>

#include "platform/compat/coroutine.h"

namespace platform {

// A waiting routine: a C++20 coroutine that runs to its first `co_await nextFrame()` when
// it is created, then resumes once per frame from the next frame on (Component::startRoutine hands
// it to the engine) until it returns. Destroying the owning component destroys the routine.
class Routine {
 public:
  struct promise_type {
    Routine get_return_object() {
      return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_never initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }
  };

  Routine() = default;
  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      release();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { release(); }

  // True once the routine has returned (or when it holds no coroutine).
  [[nodiscard]] bool done() const { return !handle_ || handle_.done(); }
  // Runs the routine up to its next wait.
  void resume() {
    if (!done()) {
      handle_.resume();
    }
  }

 private:
  explicit Routine(std::coroutine_handle<promise_type> handle) : handle_(handle) {}
  void release() {
    if (handle_) {
      handle_.destroy();
      handle_ = {};
    }
  }

  std::coroutine_handle<promise_type> handle_;
};

// `co_await nextFrame();` inside a Routine: wait until the next frame.
struct NextFrame {
  [[nodiscard]] bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<> /*unused*/) const noexcept {}
  void await_resume() const noexcept {}
};
inline NextFrame nextFrame() { return {}; }

}  // namespace platform
