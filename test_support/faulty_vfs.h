#pragma once

#include <cstdint>
#include <limits>

// A SQLite file system for tests that passes every call to the system's one and fails the calls
// a test asks for, the way a full disk, a flaky device or another program's lock would.
namespace faulty_vfs {

// The calls it can fail.
enum class Call {
  kOpen,
  kRead,
  kWrite,
  kSync,
  kTruncate,
  kFileSize,
  kLock,
  kShmMap,
  kAccess,
  kDelete
};

constexpr int kForever = std::numeric_limits<int>::max();

// Installs it once as SQLite's default, so every connection opened afterwards goes through it.
void install();
// Fails calls of `call` with the SQLite result `error`: `count` of them after `skip` succeed.
void fail(Call call, int error, int count = kForever, int skip = 0);
// From now on every call succeeds again.
void heal();
// From now on each call begins, one time in `oneIn`, a run of 1 to `longestRun` failed calls of
// any kind, each with the error that call's kind reports; seeded, so a run can be replayed.
void failAtRandom(std::uint32_t seed, int oneIn, int longestRun);
// Calls failed since install().
long failures();

}  // namespace faulty_vfs
