#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/handle.h"
#include "platform/math.h"
#include "platform/physics/collider.h"
#include "platform/subsystem.h"

class btCollisionObject;
class btCollisionShape;

namespace platform {

class Engine;
class RigidBody;
class SceneObject;
class WheelCollider;

namespace physics_detail {
enum class Placement;
}

// What a ray met first.
struct RaycastHit {
  Collider* collider = nullptr;
  Vec3 point{0.0F};       // world position of the hit
  Vec3 normal{0.0F};      // unit surface normal there
  float distance = 0.0F;  // metres from the ray's origin
};

// The physics service on Bullet. Each fixed step it brings the Bullet world in line with the
// scene (static and kinematic colliders follow their objects, inactive objects drop out, trigger
// and kinematic flags apply), steps once by the fixed step, writes dynamic bodies' poses back to
// their objects, then delivers the step's new trigger entries and contacts to components.
class PhysicsWorld : public Subsystem {
 public:
  PhysicsWorld();
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // Gravity in m/s², (0, -9.81, 0) unless set.
  [[nodiscard]] Vec3 gravity() const { return gravity_; }
  void setGravity(Vec3 metresPerSecondSquared);

  // Whether colliders on layers `a` and `b` meet: collide, touch as triggers and report
  // contacts. All layers meet until told otherwise; a change applies from the next step, to
  // pairs already touching too. Ray casts and wheels see every layer. Numbers outside 0 to
  // Collider::kLayerCount - 1 name no layer: they are ignored, and they meet everything.
  void setLayersMeet(int a, int b, bool meet);
  [[nodiscard]] bool layersMeet(int a, int b) const;

  // Advances the simulation by exactly one step of `seconds`, then dispatches its events.
  void physicsStep(float seconds) override;

  // The nearest collider along the ray within maxDistance metres, as of the last step (colliders
  // added since then take part). Triggers are skipped unless hitTriggers.
  [[nodiscard]] std::optional<RaycastHit> raycast(Vec3 origin, Vec3 direction, float maxDistance,
                                                  bool hitTriggers = false);

  // Registration, called by the physics components themselves.
  void add(Collider& collider);
  void remove(Collider& collider);
  void add(RigidBody& body);
  void remove(RigidBody& body);
  void add(WheelCollider& wheel);
  void remove(WheelCollider& wheel);

 private:
  struct Bullet;
  // Two colliders that touch, keyed by their serials (lower first) and by which of them are
  // triggers: a collider switched between trigger and solid makes a new pair of the new kind.
  struct Pair {
    std::uint32_t first = 0;
    std::uint32_t second = 0;
    std::uint8_t triggers = 0;  // bit 0: `a` is a trigger, bit 1: `b` is
    Collider* a = nullptr;
    Collider* b = nullptr;
    bool touching = false;
  };
  struct Event {
    Ref<Collider> a;
    Ref<Collider> b;
    bool trigger = false;
  };

  void syncScene();
  // Brings one collider's Bullet object up to date; true when the collider is active.
  bool syncCollider(Collider& collider);
  void syncWheel(WheelCollider& wheel);
  void syncBody(RigidBody& body);
  void updateCompound(RigidBody& body, const Vec3& bodyPosition, const Quat& bodyRotation);
  void updateMass(RigidBody& body);
  void rebuildVehicle(RigidBody& body);
  void updateWheels(RigidBody& body, const Vec3& bodyPosition, const Quat& bodyRotation);
  void prepareStep(RigidBody& body, float seconds);
  void writeBack(RigidBody& body);
  void placeCollider(Collider& collider, physics_detail::Placement placement, RigidBody* body,
                     int group);
  void detachCollider(Collider& collider);
  void moveStandalone(Collider& collider);
  void removeBodyFromWorld(RigidBody& body);
  void collectContacts();
  void dispatchEvents();
  [[nodiscard]] static Collider* colliderAt(const btCollisionObject& object, int childIndex);
  // Whether the colliders behind two shapes meet (Bullet asks for each pair of compound parts).
  static bool shapesMeet(const btCollisionShape* a, const btCollisionShape* b);

  std::unique_ptr<Bullet> bullet_;
  Vec3 gravity_{0.0F, -9.81F, 0.0F};
  std::vector<Collider*> colliders_;
  // The colliders that were active at the last full sync: while nothing is shown, hidden,
  // enabled or disabled in the scene, only these can need syncing.
  std::vector<Collider*> liveColliders_;
  const Engine* engine_ = nullptr;  // the engine the colliders live in
  std::uint64_t syncedActivity_ = 0;
  bool needsFullSync_ = true;
  std::vector<RigidBody*> bodies_;
  std::vector<WheelCollider*> wheels_;
  // Bumped when a body comes or goes: colliders and wheels then look up their body again.
  std::uint64_t generation_ = 1;
  std::uint32_t nextSerial_ = 1;
  // Bit b of layerMasks_[a]: layers a and b meet. Colliders placed under an older revision of
  // the table are placed again.
  std::array<std::uint32_t, Collider::kLayerCount> layerMasks_{};
  std::uint64_t layerRevision_ = 0;
  bool needsSync_ = true;
  std::vector<Pair> found_;
  std::vector<Pair> previous_;
  std::vector<Pair> kept_;
  std::vector<Event> events_;
};

}  // namespace platform
