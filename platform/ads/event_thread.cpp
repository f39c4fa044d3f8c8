/*
 * Runs posted jobs in order on one worker thread, with mutex_ guarding the queue and both flags.
 */
#include "platform/ads/event_thread.h"

#include <utility>

namespace platform {

EventThread::EventThread() : thread_([this] { run(); }) {}

EventThread::~EventThread() {
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_one();
  thread_.join();
}

void EventThread::post(std::function<void()> job) {
  {
    const std::lock_guard lock(mutex_);
    jobs_.push_back(std::move(job));
  }
  wake_.notify_one();
}

void EventThread::waitIdle() {
  std::unique_lock lock(mutex_);
  // An empty queue is not enough: the last job has left it while still running, which busy_ shows.
  idle_.wait(lock, [this] { return jobs_.empty() && !busy_; });
}

void EventThread::run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
    if (jobs_.empty()) {
      return;  // stopping, and nothing left to run
    }
    std::function<void()> job = std::move(jobs_.front());
    jobs_.pop_front();
    busy_ = true;
    // Released while the job runs, so other threads, and the job itself, can post without
    // blocking.
    lock.unlock();
    job();
    job = nullptr;  // its captures go on this thread, before the idle signal
    lock.lock();
    busy_ = false;
    if (jobs_.empty()) {
      idle_.notify_all();
    }
  }
}

}  // namespace platform
