/*
 * Records engine callbacks as text so that tests can check their order. A component adds one entry
 * per overridden callback to a list the test owns, and a helper picks entries out by their ending.
 * Components given the same list show how their callbacks interleave.
 */
#pragma once

#include <string>
#include <vector>

#include "platform/engine.h"

namespace testing_support {

// A component that writes each callback it receives as "<label>.<callback>" to a shared list.
class Recorder : public platform::Component {
 public:
  Recorder(std::vector<std::string>& events, std::string label)
      : events_(&events), label_(std::move(label)) {}

  void awake() override { note("awake"); }
  void onEnable() override { note("enable"); }
  void start() override { note("start"); }
  void fixedUpdate() override { note("fixed"); }
  void update() override { note("update"); }
  void lateUpdate() override { note("late"); }
  void onApplicationQuit() override { note("quit"); }
  void onApplicationFocus(bool hasFocus) override { note(hasFocus ? "focus" : "blur"); }

  void note(const std::string& what) { events_->push_back(label_ + "." + what); }

 private:
  // Not owned: the list must outlive the component, because callbacks write through this pointer.
  std::vector<std::string>* events_;
  std::string label_;
};

// Keeps the original order. Asking for "update" finds "k.update" but neither "k.fixed" nor
// "k.late", since those callbacks are noted under shorter names.
inline std::vector<std::string> only(const std::vector<std::string>& events,
                                     const std::string& suffix) {
  std::vector<std::string> out;
  for (const auto& e : events) {
    if (e.ends_with(suffix)) {
      out.push_back(e);
    }
  }
  return out;
}

}  // namespace testing_support
