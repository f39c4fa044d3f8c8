// Built into sidecut_faulty, the game as it ships but with its store's file system failing at
// random: SIDECUT_STORE_FAULTS=<seed> turns the faults on, the seed making them repeatable.
#include <cstdlib>
#include <string>

#include "test_support/faulty_vfs.h"

namespace {

// About one call in 60 begins a run of up to 100 failed calls: long enough that the game meets
// failed reads at its start and commits that keep failing for many frames.
bool installFromEnvironment() {
  const char* seed = std::getenv("SIDECUT_STORE_FAULTS");
  if (seed == nullptr) {
    return false;
  }
  faulty_vfs::install();
  faulty_vfs::failAtRandom(static_cast<std::uint32_t>(std::stoul(seed)), 60, 100);
  return true;
}

// Before main(), so the store's first connection already goes through it.
const bool installed = installFromEnvironment();

}  // namespace
