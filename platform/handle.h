#pragma once

#include <cstdint>

namespace platform {

// A value handle of slot index and generation: a stale handle fails its check instead of
// dangling. Index 0 is never used, so a default handle refers to nothing.
struct Handle {
  std::uint32_t index = 0;
  std::uint32_t generation = 0;
  friend bool operator==(const Handle&, const Handle&) = default;
};

// Base of everything that other code may hold a Ref to (scene objects and components).
// Registering takes a slot; destruction frees it and bumps its generation.
class Trackable {
 public:
  Trackable();
  virtual ~Trackable();
  Trackable(const Trackable&) = delete;
  Trackable& operator=(const Trackable&) = delete;

  [[nodiscard]] Handle handle() const { return handle_; }
  // The live object behind a handle, or nullptr once it has been destroyed.
  static Trackable* resolve(Handle handle);

 private:
  Handle handle_;
};

// A checked reference: exists() turns false when the target is destroyed.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(T* target)  // NOLINT(google-explicit-constructor): a Ref stands in for a pointer.
      : handle_(target != nullptr ? target->handle() : Handle{}), target_(target) {}

  // True while the target has not been destroyed.
  [[nodiscard]] bool exists() const {
    return target_ != nullptr && Trackable::resolve(handle_) != nullptr;
  }
  // The target, or nullptr once it has been destroyed.
  [[nodiscard]] T* get() const { return exists() ? target_ : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return exists(); }
  void reset() { *this = Ref(); }

 private:
  Handle handle_;
  T* target_ = nullptr;
};

}  // namespace platform
