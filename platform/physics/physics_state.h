#pragma once

// Bullet-side state of the physics components. Internal to the physics library: the public
// headers only forward-declare these, so game code never includes Bullet.

#include <btBulletDynamicsCommon.h>

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/math.h"

namespace platform {

class Collider;
class RigidBody;
class SceneObject;
class WheelCollider;

namespace physics_detail {

inline btVector3 toBullet(Vec3 v) { return {v.x, v.y, v.z}; }
inline btQuaternion toBullet(Quat q) { return {q.x, q.y, q.z, q.w}; }
inline btTransform toBullet(Vec3 position, Quat rotation) {
  return btTransform(toBullet(rotation), toBullet(position));
}
inline Vec3 toVec3(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline Quat toQuat(const btQuaternion& q) { return {q.w(), q.x(), q.y(), q.z()}; }

// A world pose: position, rotation and the scale accumulated through the parents.
struct Pose {
  Vec3 position{0.0F};
  Quat rotation{1.0F, 0.0F, 0.0F, 0.0F};
  Vec3 scale{1.0F};
};

// The object's world pose, composed through its parents in one pass.
Pose worldPose(const SceneObject& object);

// Broadphase groups: which kinds of collision objects may meet.
enum Group : int {
  kStaticSolid = 1 << 0,
  kStaticTrigger = 1 << 1,
  kDynamic = 1 << 2,
  kKinematic = 1 << 3,
  kBodyTrigger = 1 << 4,  // a trigger collider carried by a rigid body
};
// The groups each group meets: pairs that can raise events or push (never two static ones).
int groupMask(int group);

// Stored in each Bullet collision object's user pointer: who it stands for.
struct ObjectTag {
  Collider* collider = nullptr;  // a collider's own object (static or trigger)
  RigidBody* body = nullptr;     // the body the object belongs to, if any
};

enum class Placement { kNone, kStandalone, kCompound };

struct ColliderState {
  std::unique_ptr<btCollisionShape> shape;
  std::unique_ptr<btCollisionObject> object;  // while standalone
  ObjectTag tag;
  Vec3 shapeScale{0.0F};
  bool shapeDirty = true;
  // The rigid body above the collider, as last looked up.
  RigidBody* resolvedBody = nullptr;
  const SceneObject* resolvedParent = nullptr;
  std::uint64_t resolvedGeneration = 0;
  // How the collider is built into the Bullet world now.
  Placement placement = Placement::kNone;
  RigidBody* body = nullptr;  // the carrying body (compound child or body trigger)
  int group = 0;
  int childIndex = -1;
  // The layer and the revision of the world's layer table it was placed under.
  int layer = 0;
  std::uint64_t layerRevision = 0;
  // This step's world pose of the collider's object; valid while active.
  Pose pose;
  std::uint64_t poseStamp = UINT64_MAX;  // the object's pose stamp when `pose` was taken
  // The standalone object's pose as last placed in the Bullet world.
  Vec3 placedPosition{0.0F};
  Quat placedRotation{1.0F, 0.0F, 0.0F, 0.0F};
  std::uint32_t serial = 0;
};

// The nearest box or sphere along a segment, found exactly: Bullet's iterative convex casts
// lose precision on long boxes such as ground strips. Triggers are skipped unless asked for.
class RayQuery final : public btBroadphaseRayCallback {
 public:
  RayQuery(const btVector3& from, const btVector3& to, const btCollisionObject* skip,
           bool hitTriggers);
  // Casts through the world's broadphase; true when something was hit.
  bool cast(btCollisionWorld& world);
  bool process(const btBroadphaseProxy* proxy) override;

  const btCollisionObject* object = nullptr;
  int childIndex = -1;    // the compound child hit, or -1
  float fraction = 1.0F;  // along the segment
  btVector3 normal{0.0F, 0.0F, 0.0F};

 private:
  void test(const btCollisionShape& shape, const btTransform& transform,
            const btCollisionObject& owner, int child);

  btVector3 from_;
  btVector3 to_;
  const btCollisionObject* skip_;
  bool hitTriggers_;
};

// Casts the wheel rays of one vehicle: solid objects only, never its own chassis.
class WheelRaycaster final : public btVehicleRaycaster {
 public:
  WheelRaycaster(btCollisionWorld& world, const btCollisionObject& chassis)
      : world_(&world), chassis_(&chassis) {}
  void* castRay(const btVector3& from, const btVector3& to,
                btVehicleRaycasterResult& result) override;

 private:
  btCollisionWorld* world_;
  const btCollisionObject* chassis_;
};

// Bullet's raycast vehicle with firm side grip. Bullet damps only a fifth of each wheel's
// sideways slip per step, so any yaw moment (an off-centre load under drive) slowly turns a vehicle
// that never steers; this cancels the remaining slip, within each tyre's grip.
class GripVehicle final : public btRaycastVehicle {
 public:
  using btRaycastVehicle::btRaycastVehicle;
  void updateFriction(btScalar timeStep) override;

 private:
  btAlignedObjectArray<btScalar> sideImpulse_;  // this step's extra grip per wheel
};

struct BodyState {
  std::unique_ptr<btCompoundShape> compound = std::make_unique<btCompoundShape>(false, 4);
  std::unique_ptr<btRigidBody> body;
  ObjectTag tag;
  std::vector<Collider*> children;     // by compound child index
  std::vector<WheelCollider*> wheels;  // by vehicle wheel index
  std::unique_ptr<WheelRaycaster> raycaster;
  std::unique_ptr<GripVehicle> vehicle;
  bool inWorld = false;
  bool drives = false;  // the vehicle is simulated (in the world, not kinematic)
  bool kinematicBuilt = false;
  bool compoundDirty = true;
  bool wheelsDirty = false;
  float massBuilt = 0.0F;
  Vec3 centerOfMass{0.0F};  // body-local, in world units
  // The pose the body last took from or gave to its object: a change means a teleport.
  Pose synced;
  bool hasSynced = false;
  Vec3 pendingForce{0.0F};
};

struct WheelState {
  RigidBody* resolvedBody = nullptr;
  const SceneObject* resolvedParent = nullptr;
  std::uint64_t resolvedGeneration = 0;
  RigidBody* body = nullptr;  // the vehicle body the wheel is built into
  int index = -1;
  Pose pose;
};

}  // namespace physics_detail
}  // namespace platform
