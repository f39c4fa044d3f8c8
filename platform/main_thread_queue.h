#pragma once

#include <functional>
#include <mutex>
#include <vector>

namespace platform {

// Work posted from other threads (an SDK's callbacks) to run on the main thread at the
// start of the next frame.
class MainThreadQueue {
 public:
  // Thread-safe.
  void post(std::function<void()> work);
  // Main thread: runs everything posted so far, oldest first.
  void drain();

 private:
  std::mutex mutex_;
  std::vector<std::function<void()>> pending_;
  std::vector<std::function<void()>> running_;
};

}  // namespace platform
