#pragma once

namespace test_support {

// Puts every mutable static of the game back to the value it has when the program starts, so a
// game built in a process that has already played one starts as a launched game does. The
// launch values are taken before main() runs any game code.
void restoreGameStatics();

// Restores the game's statics when constructed: a member declared before a test's engine, so
// the game it builds starts from the launch values whatever ran before it in the process.
class LaunchStatics {
 public:
  LaunchStatics() { restoreGameStatics(); }
};

}  // namespace test_support
