/*
 * Places the collector ahead of the car on enabling and on each update, and hands coins that touch
 * its trigger to the holder by changing their parent.
 */
#include "track/miknatis_system.h"

#include "platform/physics/collider.h"
#include "platform/scene_object.h"

void MiknatisSystem::onEnable() { follow(); }

void MiknatisSystem::update() { follow(); }

void MiknatisSystem::follow() {
  if (car == nullptr) {
    return;
  }
  const platform::Vec3 own = object().position();
  // Only z comes from the car: with the car at z 10, the collector sits at z 14.
  object().setPosition({own.x, own.y, car->position().z + kAhead});
}

void MiknatisSystem::onTriggerEnter(platform::Collider& other) {
  const std::string& tag = other.object().tag();
  if (tag == "coin1" || tag == "coin2" || tag == "coin3") {
    poolAt(&other.object());
  }
}

void MiknatisSystem::poolAt(platform::SceneObject* coin) {
  geciciCoin = coin;
  coin->setParent(coinPoolmik, true);
}

std::vector<platform::WiredField> MiknatisSystem::requiredFields() const {
  return {
      {"car", car},
      {"coinPoolmik", coinPoolmik},
  };
}
