#include "platform/anim/animation_system.h"

#include <algorithm>

#include "platform/anim/animator.h"

namespace platform {

AnimationSystem::AnimationSystem() {
  // Room for a busy scene, so registering does not allocate in steady play.
  players_.reserve(256);
}

void AnimationSystem::add(Animator& player) { players_.push_back(&player); }

void AnimationSystem::remove(Animator& player) { std::erase(players_, &player); }

void AnimationSystem::animate(float seconds) {
  // Index loop: writing a target may wake components that register new players.
  for (std::size_t i = 0; i < players_.size(); ++i) {  // NOLINT(modernize-loop-convert)
    Animator* player = players_[i];
    if (player->isActiveAndEnabled()) {
      player->advance(seconds);
    }
  }
}

}  // namespace platform
