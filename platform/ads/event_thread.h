#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace platform {

// A thread of its own that runs posted jobs one at a time, oldest first: the advertising SDK
// raises its events on it, as a real SDK raises them on its own thread. A page has no threads:
// there the jobs run on the main thread, from a timer or when waited for.
class EventThread {
 public:
  EventThread();
  // Runs the jobs still waiting, then ends the thread.
  ~EventThread();
  EventThread(const EventThread&) = delete;
  EventThread& operator=(const EventThread&) = delete;

  // Thread-safe: queues `job` to run on the thread.
  void post(std::function<void()> job);
  // Blocks until every job posted so far has run.
  void waitIdle();
  // The thread's id.
  [[nodiscard]] std::thread::id id() const { return thread_.get_id(); }

 private:
  void run();

  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  std::deque<std::function<void()>> jobs_;
  bool busy_ = false;
  bool stopping_ = false;
#ifdef __EMSCRIPTEN__
  long timer_ = 0;  // the main-thread timer that runs the jobs where there is no thread
#endif
  std::thread thread_;  // last: starts once the members above exist
};

}  // namespace platform
