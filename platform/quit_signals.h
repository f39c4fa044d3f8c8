#pragma once

namespace platform {

// Makes SIGTERM, SIGINT and SIGHUP ask the game to quit, as closing its window does: the frame
// in progress ends, the quit hooks run and the store is saved. A second signal of the same kind
// ends the process at once, for a game that does not get as far as quitting.
void catchQuitSignals();
// True once one of those signals has arrived.
bool quitSignalled();

}  // namespace platform
