#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace platform {

// One event of an advert object: handlers attach and detach by the id attach returns, and
// raise runs them in the order attached. Main thread only: the advertising SDK hands its
// events to the main thread before raising them.
template <class... Args>
class AdEvent {
 public:
  using Handler = std::function<void(Args...)>;
  using Id = std::uint64_t;

  // Adds `handler` after the ones attached before; the id detaches it again (never 0).
  Id attach(Handler handler) {
    handlers_.emplace_back(++lastId_, std::move(handler));
    return lastId_;
  }
  // Removes the handler with `id`; an unknown id changes nothing.
  void detach(Id id) {
    std::erase_if(handlers_, [id](const auto& entry) { return entry.first == id; });
  }
  // Removes every handler.
  void detachAll() { handlers_.clear(); }
  [[nodiscard]] std::size_t handlerCount() const { return handlers_.size(); }

  // Runs every handler with `args`, over a copy: a handler may attach or detach handlers.
  void raise(Args... args) const {
    const auto handlers = handlers_;
    for (const auto& entry : handlers) {
      entry.second(args...);
    }
  }

 private:
  std::vector<std::pair<Id, Handler>> handlers_;
  Id lastId_ = 0;
};

}  // namespace platform
