#include <emscripten/eventloop.h>

#include <utility>

#include "platform/ads/event_thread.h"

namespace platform {

// The browser's main thread stands in for the thread: a posted job runs from a timer of 0 ms
// (after the current frame), or at once when someone waits for it. The jobs post to the
// engine's main-thread queue just as they do from a thread.
EventThread::EventThread() = default;

EventThread::~EventThread() {
  stopping_ = true;
  if (timer_ != 0) {
    emscripten_clear_timeout(static_cast<int>(timer_));
  }
  run();
}

void EventThread::post(std::function<void()> job) {
  jobs_.push_back(std::move(job));
  if (timer_ == 0 && !stopping_) {
    timer_ = emscripten_set_timeout(
        [](void* self) {
          auto* thread = static_cast<EventThread*>(self);
          thread->timer_ = 0;
          thread->run();
        },
        0.0, this);
  }
}

void EventThread::waitIdle() { run(); }

void EventThread::run() {
  while (!jobs_.empty() && !busy_) {
    std::function<void()> job = std::move(jobs_.front());
    jobs_.pop_front();
    busy_ = true;
    job();
    busy_ = false;
  }
}

}  // namespace platform
