/*
 * Reduces a running game's state to one 64-bit number by folding it in byte by byte.
 * hashEngineState walks the clock, the object trees and the saved values; the typed add methods
 * break each value down until it reaches addByte, where the hash value changes. Each step depends
 * on the bytes before it, so adding, dropping or reordering a field changes the result for an
 * unchanged state.
 */
#include "platform/state_hash.h"

#include <cstdio>

#include "platform/compat/bit.h"
#include "platform/engine.h"

namespace platform {
namespace {

constexpr std::uint64_t kFnvPrime = 0x100000001b3ULL;

void hashObject(const SceneObject& object, StateHash& hash) {
  hash.addText(object.name());
  hash.addText(object.tag());
  hash.addBool(object.activeSelf());
  hash.addVec3(object.localPosition());
  hash.addQuat(object.localRotation());
  hash.addVec3(object.localScale());
  // The count goes in ahead of the list, so a component or child moved to a neighbouring object
  // yields a different byte stream.
  hash.addUnsigned(object.components().size());
  for (const auto& component : object.components()) {
    hash.addText(component->typeName());
    hash.addBool(component->enabled());
    component->hashState(hash);
  }
  hash.addUnsigned(object.children().size());
  for (const SceneObject* child : object.children()) {
    hashObject(*child, hash);
  }
}

void hashSavedValues(const PreferenceStore& prefs, StateHash& hash) {
  const std::vector<std::string> keys = prefs.keys();
  hash.addUnsigned(keys.size());
  for (const std::string& key : keys) {
    hash.addText(key);
    // The dereference relies on the key having just come from keys() of the same store.
    switch (*prefs.typeOf(key)) {
      case PreferenceStore::Type::kInt:
        // A type number precedes the value, which keeps an integer and a string or float with
        // similar bytes apart.
        hash.addUnsigned(0);
        hash.addInt(prefs.getInt(key));
        break;
      case PreferenceStore::Type::kFloat:
        hash.addUnsigned(1);
        hash.addFloat(prefs.getFloat(key));
        break;
      case PreferenceStore::Type::kString:
        hash.addUnsigned(2);
        hash.addText(prefs.getString(key));
        break;
    }
  }
}

}  // namespace

void StateHash::addByte(std::uint8_t byte) {
  // XOR before multiply is what makes this FNV-1a; swapping the two lines gives different hashes.
  value_ ^= byte;
  value_ *= kFnvPrime;
}

void StateHash::addWord(std::uint64_t word, int bytes) {
  for (int i = 0; i < bytes; ++i) {
    // Shifting takes the low byte first whatever the machine's byte order: 0x0102 with bytes = 2
    // feeds 02, then 01.
    addByte(static_cast<std::uint8_t>(word >> (8 * i)));
  }
}

void StateHash::addBool(bool value) { addByte(value ? 1 : 0); }

void StateHash::addInt(std::int64_t value) { addWord(static_cast<std::uint64_t>(value), 8); }

void StateHash::addUnsigned(std::uint64_t value) { addWord(value, 8); }

// Because the bit pattern is hashed, 0.0 and -0.0 give different hashes although they compare
// equal.
void StateHash::addFloat(float value) { addWord(std::bit_cast<std::uint32_t>(value), 4); }

void StateHash::addDouble(double value) { addWord(std::bit_cast<std::uint64_t>(value), 8); }

void StateHash::addText(std::string_view text) {
  addUnsigned(text.size());
  for (const char c : text) {
    addByte(static_cast<std::uint8_t>(c));
  }
}

void StateHash::addVec3(Vec3 value) {
  addFloat(value.x);
  addFloat(value.y);
  addFloat(value.z);
}

void StateHash::addQuat(Quat value) {
  addFloat(value.w);
  addFloat(value.x);
  addFloat(value.y);
  addFloat(value.z);
}

std::string StateHash::hex() const {
  // Sixteen digits and the terminating null.
  char digits[17];
  std::snprintf(digits, sizeof digits, "%016llx", static_cast<unsigned long long>(value_));
  return digits;
}

void hashEngineState(const Engine& engine, StateHash& hash) {
  const FrameClock& clock = engine.time();
  hash.addInt(clock.frameCount());
  hash.addDouble(clock.time());
  hash.addFloat(clock.timeScale());
  hash.addText(engine.sceneName());
  hash.addUnsigned(engine.roots().size());
  for (const SceneObject* root : engine.roots()) {
    hashObject(*root, hash);
  }
  hashSavedValues(engine.prefs(), hash);
}

}  // namespace platform
