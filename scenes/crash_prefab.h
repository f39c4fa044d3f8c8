#pragma once

#include <array>

namespace platform {
class Engine;
class SceneObject;
}  // namespace platform

namespace scenes {

struct CarParts;
struct MenuParts;

// Builds what the car's contacts and crashes need (the pickup effects, the broken sections,
// the crash panel with its countdown, the in-game coin and palm counts) and wires the contact
// handler on the car, the crash component and the countdown. Finds by name the objects other
// builders make, so it runs after them: "direc", "miknatisCollider", the coin pools
// "yol1coinpool".."yol3coinpool" and the results screen "yandiPanel".
void buildContact(platform::Engine& engine, const CarParts& car, const MenuParts& menus,
                  const std::array<platform::SceneObject*, 6>& audio);

}  // namespace scenes
