#pragma once

#include <cstdint>
#include <random>

namespace platform {

// The one seedable random source of the game; a seed reproduces a whole session.
class Random {
 public:
  explicit Random(std::uint64_t seed = 1) : seed_(seed), generator_(seed) {}
  void seed(std::uint64_t seed) {
    seed_ = seed;
    generator_.seed(seed);
  }
  // The seed last given: it replays the draws made since.
  [[nodiscard]] std::uint64_t lastSeed() const { return seed_; }

  // A uniform integer in [low, highExclusive); `low` when the range is empty.
  int range(int low, int highExclusive);
  // A uniform float in [low, high].
  float range(float low, float high);
  // A uniform float in [0, 1].
  float value();

 private:
  std::uint64_t seed_;
  std::mt19937_64 generator_;
};

}  // namespace platform
