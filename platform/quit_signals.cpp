#include "platform/quit_signals.h"

#include <csignal>
#include <initializer_list>

namespace platform {
namespace {

volatile std::sig_atomic_t signalled = 0;

extern "C" void onQuitSignal(int /*signal*/) { signalled = 1; }

}  // namespace

void catchQuitSignals() {
  struct sigaction action {};
  action.sa_handler = onQuitSignal;
  sigemptyset(&action.sa_mask);
  // Restarted calls, so a signal in the middle of a read or a sleep changes nothing but the
  // flag; the handler is then the default again, so a second signal ends the process.
  action.sa_flags = SA_RESTART | SA_RESETHAND;
  for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
    sigaction(signal, &action, nullptr);
  }
}

bool quitSignalled() { return signalled != 0; }

}  // namespace platform
