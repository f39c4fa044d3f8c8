#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/math.h"

namespace platform {

class Engine;

// A 64-bit FNV-1a hash of a session's state, fed one field at a time. The same fields in the
// same order give the same value on every run and every machine with IEEE floats: numbers
// enter as fixed-width little-endian bytes (floats as their bit patterns), text with its
// length first so that neighbouring fields cannot run into each other.
class StateHash {
 public:
  void addBool(bool value);
  void addInt(std::int64_t value);
  void addUnsigned(std::uint64_t value);
  void addFloat(float value);
  void addDouble(double value);
  void addText(std::string_view text);
  void addVec3(Vec3 value);
  void addQuat(Quat value);

  [[nodiscard]] std::uint64_t value() const { return value_; }
  // The value as 16 lowercase hex digits.
  [[nodiscard]] std::string hex() const;

 private:
  void addByte(std::uint8_t byte);
  void addWord(std::uint64_t word, int bytes);

  std::uint64_t value_ = 0xcbf29ce484222325ULL;
};

// Feeds the state a session's future depends on: the clock, the scene's name, every object
// depth first in scene order (name, tag, active flag, local pose, then each component's type,
// enabled flag and Component::hashState) and every saved value, by key. The random source is
// left out on purpose, so that equal hashes for two seeds mean the draws changed nothing.
void hashEngineState(const Engine& engine, StateHash& hash);

}  // namespace platform
