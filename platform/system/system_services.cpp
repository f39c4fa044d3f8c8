/*
 * Checks and launches web addresses, and once per frame collects finished openers and reports the
 * sleep time-out. Both launch paths, real and replaced, go through opener_, which the constructor
 * sets so that it is never empty.
 */
#include "platform/system/system_services.h"

#include <utility>

#include "platform/engine.h"
#include "platform/system/user_locale.h"

namespace platform {
namespace {

// The address made safe to quote in a log line.
std::string printable(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    out.push_back(c >= ' ' && c < 0x7F ? c : '?');
  }
  return out;
}

}  // namespace

SystemServices::SystemServices(Engine& engine)
    : engine_(&engine), decimalSeparator_(userDecimalSeparator()) {
  setOpener(nullptr);
}

bool SystemServices::openAddress(std::string_view url) {
  if (!isOpenableAddress(url)) {
    engine_->log().write("refused to open \"" + printable(url) + "\": not an http(s) address");
    return false;
  }
  const std::vector<std::string> argv{"xdg-open", std::string(url)};
  if (!opener_(argv)) {
    engine_->log().write("could not start xdg-open for \"" + std::string(url) + "\"");
    return false;
  }
  return true;
}

void SystemServices::setOpener(Opener opener) {
  if (opener) {
    opener_ = std::move(opener);
    return;
  }
  // The real opener reaches children_ through this service; spawn returns -1 on failure, hence the
  // comparison.
  opener_ = [this](const std::vector<std::string>& argv) { return children_.spawn(argv) > 0; };
}

void SystemServices::setSleepTimeoutHandler(SleepTimeoutHandler handler) {
  sleepHandler_ = std::move(handler);
  // Forgetting the last value makes the next frameEnd inform the new handler even when the
  // time-out has not changed.
  passedSleepTimeout_.reset();
}

void SystemServices::frameEnd() {
  children_.reap();
  const int timeout = engine_->sleepTimeout();
  // An empty optional differs from every int, so the first pass calls the handler.
  if (sleepHandler_ && passedSleepTimeout_ != timeout) {
    passedSleepTimeout_ = timeout;
    sleepHandler_(timeout);
  }
}

}  // namespace platform
