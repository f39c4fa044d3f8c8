/*
 * Each update either moves the held children one step towards the car or, with no active car,
 * empties the holder into three pools.
 */
#include "track/poolmiknatis.h"

#include "platform/engine.h"
#include "platform/scene_object.h"

void Poolmiknatis::start() { a.y = 0.5F; }

void Poolmiknatis::update() {
  platform::SceneObject& holder = object();
  if (holder.childCount() == 0) {
    return;
  }
  if (car != nullptr && car->activeInHierarchy()) {
    const platform::Vec3 target = car->position() + a;
    // Scaling by frame time keeps the pace even: 0.02 s gives 0.6 m.
    const float step = kPullSpeed * engine().time().deltaTime();
    for (platform::SceneObject* coin : holder.children()) {
      coin->setPosition(platform::moveTowards(coin->position(), target, step));
    }
    return;
  }
  // Each setParent takes child 0 out, so the loop ends once none is left.
  while (holder.childCount() > 0) {
    gecici = holder.child(0);
    const std::string& tag = gecici->tag();
    gecici->setParent(tag == "coin1" ? pool1 : tag == "coin2" ? pool2 : pool3);
    gecici->setPosition({0.0F, 0.0F, 0.0F});
  }
}

std::vector<platform::WiredField> Poolmiknatis::requiredFields() const {
  return {
      {"car", car},
      {"pool1", pool1},
      {"pool2", pool2},
      {"pool3", pool3},
  };
}
