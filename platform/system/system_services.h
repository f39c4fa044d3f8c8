#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/subsystem.h"
#include "platform/system/address_opener.h"
#include "platform/system/network_status.h"

namespace platform {

class Engine;

// The desktop around the game: network reachability, opening web addresses in the browser,
// passing the engine's screen-sleep setting to whoever controls the screen, and the user's
// number format. Components
// reach it by engine().subsystem<SystemServices>().
class SystemServices : public Subsystem {
 public:
  // Starts the opener's argv ({"xdg-open", url}); returns whether it started.
  using Opener = std::function<bool(const std::vector<std::string>& argv)>;
  // Receives the engine's sleep time-out in seconds (-1: never sleep).
  using SleepTimeoutHandler = std::function<void(int seconds)>;

  explicit SystemServices(Engine& engine);

  [[nodiscard]] NetworkStatus& network() { return network_; }
  [[nodiscard]] const NetworkStatus& network() const { return network_; }

  // Opens `url` with the desktop's opener when it is a plain http(s) address; otherwise, or
  // when the opener cannot start, writes a log line and returns false.
  bool openAddress(std::string_view url);
  // Replaces how the opener is started (tests pass one that records argv); nullptr restores
  // the real one, which spawns it without a shell and collects it later.
  void setOpener(Opener opener);
  // Openers started and not yet collected.
  [[nodiscard]] std::size_t runningChildren() const { return children_.running(); }

  // The decimal separator of the user's locale, read once when the service starts.
  [[nodiscard]] char decimalSeparator() const { return decimalSeparator_; }

  // Called on the first frame and whenever Engine::sleepTimeout() changes.
  void setSleepTimeoutHandler(SleepTimeoutHandler handler);

  // Collects exited openers and passes on a changed sleep time-out.
  void frameEnd() override;

 private:
  Engine* engine_;
  NetworkStatus network_;
  ChildProcesses children_;
  Opener opener_;
  SleepTimeoutHandler sleepHandler_;
  std::optional<int> passedSleepTimeout_;
  char decimalSeparator_;
};

}  // namespace platform
