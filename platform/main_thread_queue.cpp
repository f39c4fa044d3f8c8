#include "platform/main_thread_queue.h"

namespace platform {

void MainThreadQueue::post(std::function<void()> work) {
  const std::lock_guard lock(mutex_);
  pending_.push_back(std::move(work));
}

void MainThreadQueue::drain() {
  {
    const std::lock_guard lock(mutex_);
    if (pending_.empty()) {
      return;
    }
    running_.swap(pending_);
  }
  // Run outside the lock: the work may post more, which waits for the next frame.
  for (auto& work : running_) {
    work();
  }
  running_.clear();
}

}  // namespace platform
