/*
 * Mirrors the active colliders, bodies and wheels of the scene into a Bullet world, steps it and
 * copies the poses of simulated bodies back. A step syncs the scene, loads forces and wheel
 * settings, simulates, writes back, then gathers contacts and sends enter events. The sync takes
 * colliders first, then wheels, then bodies, because a body's centre of mass and vehicle are built
 * from the poses and links the first two leave in the shared state structs. Registering stores a
 * pointer and asks for a sync; the Bullet objects are built when that sync runs.
 */
#include "platform/physics/physics_world.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "platform/engine.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_state.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/wheel_collider.h"
#include "platform/scene_object.h"

namespace platform {

namespace physics_detail {

// Starts from the object's local pose and applies one parent after another, nearest first, so the
// loop ends in world space. Scales multiply axis by axis and the result carries no shear. A local
// x of 1 under a parent at x = 10 with scale 2 and no rotation gives 10 + 2 × 1 = 12.
Pose worldPose(const SceneObject& object) {
  Pose pose{object.localPosition(), object.localRotation(), object.localScale()};
  for (const SceneObject* parent = object.parent(); parent != nullptr; parent = parent->parent()) {
    pose.position =
        parent->localPosition() + parent->localRotation() * (parent->localScale() * pose.position);
    pose.rotation = parent->localRotation() * pose.rotation;
    pose.scale = parent->localScale() * pose.scale;
  }
  return pose;
}

// PairFilter lets a pair through only if each side's mask holds the other's group, so an entry
// here must be matched in the other group's mask. Two kinematic bodies do not meet either, as
// kKinematic leaves itself out.
int groupMask(int group) {
  constexpr int kMoving = kDynamic | kKinematic | kBodyTrigger;
  switch (group) {
    case kStaticSolid:
      return kDynamic | kBodyTrigger;  // a kinematic body neither pushes nor reports it
    case kStaticTrigger:
      return kMoving;
    case kKinematic:
      return kStaticTrigger | kDynamic | kBodyTrigger;
    default:  // dynamic bodies and body triggers meet everything
      return kStaticSolid | kStaticTrigger | kMoving;
  }
}

// The two ends must differ, since the direction is normalized; raycast turns away zero lengths
// before it builds a query.
RayQuery::RayQuery(const btVector3& from, const btVector3& to, const btCollisionObject* skip,
                   bool hitTriggers)
    : from_(from), to_(to), skip_(skip), hitTriggers_(hitTriggers) {
  // What the broadphase needs to walk its tree along the ray.
  const btVector3 direction = (to - from).normalized();
  // An axis the ray does not move along gets a huge inverse instead of a division by zero. The
  // sign tells Bullet which side of a bounding box the ray enters first.
  for (int axis = 0; axis < 3; ++axis) {
    m_rayDirectionInverse[axis] = direction[axis] == 0.0F ? BT_LARGE_FLOAT : 1.0F / direction[axis];
    m_signs[axis] = m_rayDirectionInverse[axis] < 0.0F ? 1U : 0U;
  }
  // The direction has unit length, so this is the length of the segment, the limit for the tree
  // search.
  m_lambda_max = direction.dot(to - from);
}

// process runs for the objects whose bounds the ray meets and leaves the nearest hit in the public
// fields. Those fields are not reset here, so one query object serves one cast.
bool RayQuery::cast(btCollisionWorld& world) {
  world.getBroadphase()->rayTest(from_, to_, *this);
  return object != nullptr;
}

// Candidates come in the tree's order, not by distance, so finding a hit does not end the search;
// test keeps the nearest.
bool RayQuery::process(const btBroadphaseProxy* proxy) {
  const auto& owner = *static_cast<const btCollisionObject*>(proxy->m_clientObject);
  // Triggers are placed with CF_NO_CONTACT_RESPONSE, which is how they are told from solid objects
  // here.
  if (&owner == skip_ || (!hitTriggers_ && !owner.hasContactResponse())) {
    return true;
  }
  const btCollisionShape& shape = *owner.getCollisionShape();
  if (shape.isCompound()) {
    const auto& compound = static_cast<const btCompoundShape&>(shape);
    for (int i = 0; i < compound.getNumChildShapes(); ++i) {
      // A child's transform is relative to its compound, so the owner's goes in front of it. The
      // index i is what colliderAt later needs to name the collider.
      test(*compound.getChildShape(i), owner.getWorldTransform() * compound.getChildTransform(i),
           owner, i);
    }
  } else {
    test(shape, owner.getWorldTransform(), owner, -1);
  }
  return true;
}

// Works in the shape's own frame, where a box is aligned with the axes and a sphere sits at the
// origin, and turns the normal back to the world at the end. Both ends of the segment are
// transformed, so t means the same fraction in either frame. Shapes other than boxes and spheres
// are not hit.
void RayQuery::test(const btCollisionShape& shape, const btTransform& transform,
                    const btCollisionObject& owner, int child) {
  // In the shape's frame: start + t × delta for t in [0, 1]. A ray that starts inside a shape
  // does not hit it.
  const btVector3 start = transform.invXform(from_);
  const btVector3 delta = transform.invXform(to_) - start;
  float hit = 0.0F;
  btVector3 localNormal(0.0F, 0.0F, 0.0F);
  if (shape.getShapeType() == BOX_SHAPE_PROXYTYPE) {
    // Bullet stores a box shrunk by its collision margin; with the margin added back these are the
    // half extents the shape was made with.
    const btVector3 half = static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin();
    // On each axis the ray is between two opposite faces for a span of t, and it is inside the box
    // where the three spans overlap. With half = 1, start z = -5 and delta z = 10, near is 0.4 and
    // far 0.6; if x and y set no tighter limit, the hit is at 0.4 with normal -z.
    float enter = -BT_LARGE_FLOAT;
    float leave = BT_LARGE_FLOAT;
    int enterAxis = -1;
    for (int axis = 0; axis < 3; ++axis) {
      // The ray runs parallel to these two faces: it either stays outside them along its whole
      // length, or they set no limit.
      if (delta[axis] == 0.0F) {
        if (std::abs(start[axis]) > half[axis]) {
          return;
        }
        continue;
      }
      float near = (-half[axis] - start[axis]) / delta[axis];
      float far = (half[axis] - start[axis]) / delta[axis];
      // A ray going the negative way meets the upper face first, so the two values change places.
      if (near > far) {
        std::swap(near, far);
      }
      // The face entered last is the one the ray hits, so its axis gives the normal.
      if (near > enter) {
        enter = near;
        enterAxis = axis;
      }
      leave = std::min(leave, far);
    }
    // A miss: the segment has no length, one pair of faces is left before another is entered, or
    // the entry lies behind the start, as it does when the ray starts inside. An entry beyond the
    // end is turned away further down.
    if (enterAxis < 0 || enter > leave || enter < 0.0F) {
      return;
    }
    hit = enter;
    localNormal[enterAxis] = delta[enterAxis] > 0.0F ? -1.0F : 1.0F;
  } else if (shape.getShapeType() == SPHERE_SHAPE_PROXYTYPE) {
    const float radius = static_cast<const btSphereShape&>(shape).getRadius();
    // The points at the sphere's surface solve a × t² + b × t + c = 0. With radius 1, start z = -5
    // and delta z = 10: a = 100, b = -100, c = 24, the discriminant is 400, and t = (100 - 20) /
    // 200 = 0.4.
    const float a = delta.length2();
    const float b = 2.0F * start.dot(delta);
    const float c = start.length2() - radius * radius;
    const float discriminant = b * b - 4.0F * a * c;
    // A negative c means the ray starts inside, a negative discriminant that its line passes by,
    // and a zero a, which must not reach the division, that it has no length.
    if (c < 0.0F || discriminant < 0.0F || a == 0.0F) {
      return;
    }
    // The smaller root is the near side of the sphere; it is negative when the sphere lies behind
    // the start.
    hit = (-b - std::sqrt(discriminant)) / (2.0F * a);
    if (hit < 0.0F) {
      return;
    }
    localNormal = (start + delta * hit) / radius;
  } else {
    return;
  }
  // fraction holds the best hit so far across objects and children. It starts at 1 and the
  // comparison is strict, so a touch exactly at the segment's end does not count, and of two equal
  // hits the first stays.
  if (hit <= 1.0F && hit < fraction) {
    fraction = hit;
    object = &owner;
    childIndex = child;
    normal = transform.getBasis() * localNormal;
  }
}

// Bullet's vehicle calls this for each wheel: a null result leaves the wheel in the air, and any
// other counts as ground under it. The chassis is skipped because the ray starts at a mount that
// may lie within its shapes.
void* WheelRaycaster::castRay(const btVector3& from, const btVector3& to,
                              btVehicleRaycasterResult& result) {
  RayQuery query(from, to, chassis_, false);
  if (!query.cast(*world_)) {
    return nullptr;
  }
  // The query knows only the fraction, so the point is taken along the same segment.
  result.m_hitPointInWorld = from.lerp(to, query.fraction);
  result.m_hitNormalInWorld = query.normal;
  result.m_distFraction = query.fraction;
  return const_cast<btCollisionObject*>(query.object);
}

// Bullet's own pass must come first: it applies its share of the side grip and sets m_skidInfo,
// which is read below. The loop then works on the sideways speed still left. Each wheel's total is
// clamped, not each single push, so a later pass can take back part of what an earlier one gave.
void GripVehicle::updateFriction(btScalar timeStep) {
  btRaycastVehicle::updateFriction(timeStep);
  btRigidBody& chassis = *getRigidBody();
  const btMatrix3x3& basis = chassis.getCenterOfMassTransform().getBasis();
  const btVector3 up = basis.getColumn(getUpAxis());
  const int wheels = getNumWheels();
  // The totals start from zero each step; the array is a member so that its storage is used again.
  sideImpulse_.resize(wheels);
  for (int i = 0; i < wheels; ++i) {
    sideImpulse_[i] = 0.0F;
  }
  // A few Gauss-Seidel passes: the wheels' corrections affect one another through the chassis.
  constexpr int kPasses = 4;
  for (int pass = 0; pass < kPasses; ++pass) {
    for (int i = 0; i < wheels; ++i) {
      const btWheelInfo& wheel = m_wheelInfo[i];
      if (!wheel.m_raycastInfo.m_isInContact || wheel.m_skidInfo < 1.0F) {
        continue;  // airborne, or already sliding under Bullet's own grip limit
      }
      // Sideways is across the wheel's heading on the ground: the chassis's forward turned by
      // the steering. (Bullet's axle, tilted with the chassis's pitch and roll, would lead the
      // vehicle off its heading.)
      const btVector3& normal = wheel.m_raycastInfo.m_contactNormalWS;
      const btVector3 upCS = -wheel.m_wheelDirectionCS;
      // Up × axle is the heading without steering: up +y and axle -x give +z. The steering then
      // turns it about up.
      const btVector3 headingCS =
          quatRotate(btQuaternion(upCS, wheel.m_steering), upCS.cross(wheel.m_wheelAxleCS));
      btVector3 axle = normal.cross(basis * headingCS);
      // A heading along the ground's normal, as for a vehicle standing on its nose, leaves no
      // sideways direction to normalize.
      if (axle.length2() < 1e-6F) {
        continue;
      }
      axle.normalize();
      // Pushed where Bullet pushes sideways: lifted towards the centre of mass by the roll
      // influence, so that grip does not roll the chassis.
      btVector3 arm = wheel.m_raycastInfo.m_contactPointWS - chassis.getCenterOfMassPosition();
      // A roll influence of 1 leaves the arm as it is, and 0 raises the push level with the centre
      // of mass. A contact 0.5 m below it with influence 0.1 acts from 0.05 m below.
      arm -= up * (up.dot(arm) * (1.0F - wheel.m_rollInfluence));
      // The speed gained along the axle at this point per unit of impulse: one part from moving
      // the chassis, one from turning it. The slip divided by this is the impulse that would stop
      // it.
      const btScalar inverseMass =
          chassis.getInvMass() +
          axle.dot((chassis.getInvInertiaTensorWorld() * arm.cross(axle)).cross(arm));
      if (inverseMass <= 0.0F) {
        continue;
      }
      const btScalar slip = chassis.getVelocityInLocalPoint(arm).dot(axle);
      // The most this tyre can give in one step, as an impulse: a friction of 2 under a load of
      // 3000 N for 0.02 s allows 120 N·s. A negative suspension force counts as no load.
      const btScalar limit =
          wheel.m_frictionSlip * std::max(0.0F, wheel.m_wheelsSuspensionForce) * timeStep;
      // With a limit of 120, 100 already given and 50 more wanted, the total becomes 120, and the
      // next line applies only the missing 20.
      const btScalar total = std::clamp(sideImpulse_[i] - slip / inverseMass, -limit, limit);
      chassis.applyImpulse(axle * (total - sideImpulse_[i]), arm);
      sideImpulse_[i] = total;
    }
  }
}

}  // namespace physics_detail

using physics_detail::BodyState;
using physics_detail::ColliderState;
using physics_detail::ObjectTag;
using physics_detail::Placement;
using physics_detail::Pose;
using physics_detail::toBullet;
using physics_detail::toQuat;
using physics_detail::toVec3;
using physics_detail::WheelState;
using physics_detail::worldPose;

namespace {

// Needs the user pointer to hold an ObjectTag: placeCollider and syncBody set it before they add
// an object to the world.
const ObjectTag& tagOf(const btCollisionObject& object) {
  return *static_cast<const ObjectTag*>(object.getUserPointer());
}

// Broadphase pairs: the groups decide, parts of one body never meet each other, and the
// layers of two single colliders must meet (a body's parts are sorted by layer in the
// narrowphase, part by part).
class PairFilter final : public btOverlapFilterCallback {
 public:
  // Only the address is kept, because the PhysicsWorld is still under construction when its filter
  // is made.
  explicit PairFilter(const PhysicsWorld& world) : world_(&world) {}

  [[nodiscard]] bool needBroadphaseCollision(btBroadphaseProxy* a,
                                             btBroadphaseProxy* b) const override {
    if ((a->m_collisionFilterGroup & b->m_collisionFilterMask) == 0 ||
        (b->m_collisionFilterGroup & a->m_collisionFilterMask) == 0) {
      return false;
    }
    const ObjectTag& tagA = tagOf(*static_cast<const btCollisionObject*>(a->m_clientObject));
    const ObjectTag& tagB = tagOf(*static_cast<const btCollisionObject*>(b->m_clientObject));
    // This keeps a body's triggers off its own solid parts. Static colliders have a null body,
    // which must not be read as a body they share.
    if (tagA.body != nullptr && tagA.body == tagB.body) {
      return false;
    }
    return tagA.collider == nullptr || tagB.collider == nullptr ||
           world_->layersMeet(tagA.collider->layer(), tagB.collider->layer());
  }

 private:
  const PhysicsWorld* world_;
};

// Compares exactly, without tolerance, and leaves the scale out, since the Bullet body's transform
// does not use it.
bool samePose(const Pose& a, const Pose& b) {
  return a.position == b.position && a.rotation == b.rotation;
}

// A collider's group records what it was when it was placed, which may differ from isTrigger()
// until the next sync.
bool isTriggerGroup(int group) {
  return group == physics_detail::kStaticTrigger || group == physics_detail::kBodyTrigger;
}

// Orders by the two serials, then by the trigger flags. Serials follow registration, so the order
// does not hang on memory addresses. touching is left out here and in samePair because it differs
// between the points of one pair.
bool pairLess(const auto& x, const auto& y) {
  if (x.first != y.first) {
    return x.first < y.first;
  }
  return x.second != y.second ? x.second < y.second : x.triggers < y.triggers;
}

bool samePair(const auto& x, const auto& y) {
  return x.first == y.first && x.second == y.second && x.triggers == y.triggers;
}

// Bullet's default pools hold 4,096 contact manifolds and collision algorithms (4.4 MB),
// allocated up front. A road scene has a few dozen overlapping pairs at a time; a pool that runs
// out only falls back to the heap.
btDefaultCollisionConstructionInfo poolSizes() {
  constexpr int kPooled = 256;
  btDefaultCollisionConstructionInfo info;
  info.m_defaultMaxPersistentManifoldPoolSize = kPooled;
  info.m_defaultMaxCollisionAlgorithmPoolSize = kPooled;
  return info;
}

}  // namespace

// Members are built from the top down and destroyed in reverse. The dynamics world takes pointers
// to the four members above it, so it must stay below them.
struct PhysicsWorld::Bullet {
  explicit Bullet(const PhysicsWorld& owner) : filter(owner) {}
  btDefaultCollisionConfiguration configuration{poolSizes()};
  btCollisionDispatcher dispatcher{&configuration};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
  PairFilter filter;
};

PhysicsWorld::PhysicsWorld() : bullet_(std::make_unique<Bullet>(*this)) {
  // Each layer starts with its 32 bits set, so at first the layers all meet.
  layerMasks_.fill(UINT32_MAX);
  // Bullet asks these (process-wide) hooks about each pair of parts of a compound body.
  gCompoundChildShapePairCallback = &PhysicsWorld::shapesMeet;
  gCompoundCompoundChildShapePairCallback = &PhysicsWorld::shapesMeet;
  bullet_->broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&bullet_->filter);
  // New pairs are then looked for in the broadphase's own pass of a step, not each time an object
  // is added or its bounds change.
  bullet_->broadphase.m_deferedcollide = true;
  bullet_->world.setGravity(toBullet(gravity_));
  // Static objects are moved (and their bounds refreshed) only when their objects move.
  bullet_->world.setForceUpdateAllAabbs(false);
  // Room for a scene of the game's size, so that steady steps never grow these lists.
  colliders_.reserve(1024);
  liveColliders_.reserve(1024);
  bodies_.reserve(64);
  wheels_.reserve(16);
  found_.reserve(256);
  previous_.reserve(128);
  kept_.reserve(128);
  events_.reserve(64);
}

PhysicsWorld::~PhysicsWorld() {
  // Components normally leave first; any still here let go of the Bullet world.
  for (Collider* collider : colliders_) {
    // Detaching a compound child reaches into the body that carries it, so colliders go while the
    // bodies are still whole. Clearing world_ then keeps a component destroyed later from calling
    // back into this world.
    detachCollider(*collider);
    collider->world_ = nullptr;
  }
  for (WheelCollider* wheel : wheels_) {
    wheel->state_->body = nullptr;
    wheel->world_ = nullptr;
  }
  for (RigidBody* body : bodies_) {
    removeBodyFromWorld(*body);
    // The vehicle points to the raycaster and the raycaster to the Bullet world, so they go in
    // this order and before that world does.
    body->state_->vehicle.reset();
    body->state_->raycaster.reset();
    body->world_ = nullptr;
  }
}

// Bodies are flagged to ignore the Bullet world's gravity; they get gravity_ from prepareStep, so
// a change takes hold at the next step.
void PhysicsWorld::setGravity(Vec3 metresPerSecondSquared) {
  gravity_ = metresPerSecondSquared;
  bullet_->world.setGravity(toBullet(gravity_));
}

// Changes both masks, so that layersMeet(a, b) and layersMeet(b, a) agree. For a = 2, b = 5 and
// meet = false, bit 5 leaves the mask of layer 2 and bit 2 leaves that of layer 5. When a equals
// b, the same bit is written twice.
void PhysicsWorld::setLayersMeet(int a, int b, bool meet) {
  if (a < 0 || b < 0 || a >= Collider::kLayerCount || b >= Collider::kLayerCount ||
      layersMeet(a, b) == meet) {
    return;  // not a layer, or nothing changes
  }
  const std::uint32_t bitA = 1U << static_cast<unsigned>(a);
  const std::uint32_t bitB = 1U << static_cast<unsigned>(b);
  const auto layerA = static_cast<std::size_t>(a);
  const auto layerB = static_cast<std::size_t>(b);
  layerMasks_[layerA] = meet ? layerMasks_[layerA] | bitB : layerMasks_[layerA] & ~bitB;
  layerMasks_[layerB] = meet ? layerMasks_[layerB] | bitA : layerMasks_[layerB] & ~bitA;
  // Pairs already found were let through by the old table: every collider is placed again.
  ++layerRevision_;
  // The new revision makes syncCollider treat placed colliders as out of date, and needsSync_ lets
  // a raycast see the change before the next step.
  needsSync_ = true;
  needsFullSync_ = true;
}

bool PhysicsWorld::layersMeet(int a, int b) const {
  if (a < 0 || b < 0 || a >= Collider::kLayerCount || b >= Collider::kLayerCount) {
    return true;  // no such layer: nothing keeps it apart
  }
  // The shift binds tighter than the &, so bit b is moved to the bottom and then tested.
  return (layerMasks_[static_cast<std::size_t>(a)] >> static_cast<unsigned>(b) & 1U) != 0;
}

// Static because Bullet's hooks are plain function pointers shared by the whole process; the
// collider in the shape's user pointer leads to the world whose table applies. A shape without a
// collider, or a collider without a world, is let through.
bool PhysicsWorld::shapesMeet(const btCollisionShape* a, const btCollisionShape* b) {
  const auto* x = static_cast<const Collider*>(a->getUserPointer());
  const auto* y = static_cast<const Collider*>(b->getUserPointer());
  return x == nullptr || y == nullptr || x->world_ == nullptr ||
         x->world_->layersMeet(x->layer(), y->layer());
}

void PhysicsWorld::add(Collider& collider) {
  collider.world_ = this;
  // The serial ranks colliders by registration; collectContacts uses it to order the two sides of
  // a pair. A collider that leaves and registers again gets a new one.
  collider.state_->serial = nextSerial_++;
  collider.state_->resolvedGeneration = 0;
  colliders_.push_back(&collider);
  engine_ = &collider.engine();
  needsSync_ = true;
  needsFullSync_ = true;
}

// Detaches first, while the shape and any carrying body can still be reached. The collider's pairs
// also leave previous_, which holds plain pointers, and no event tells the other side that the
// contact ended.
void PhysicsWorld::remove(Collider& collider) {
  detachCollider(collider);
  std::erase(colliders_, &collider);
  std::erase(liveColliders_, &collider);
  std::erase_if(previous_, [&](const Pair& p) { return p.a == &collider || p.b == &collider; });
  collider.world_ = nullptr;
}

// The new body may sit between a collider and the body it had, so raising generation_ makes
// colliders and wheels look theirs up again. This may run from inside a sync: colliders that sync
// has already passed then look again at the next one.
void PhysicsWorld::add(RigidBody& body) {
  body.world_ = this;
  bodies_.push_back(&body);
  ++generation_;
  needsSync_ = true;
  needsFullSync_ = true;
}

void PhysicsWorld::remove(RigidBody& body) {
  // Goes through the colliders, not the body's children, because the body's triggers are
  // standalone objects that only name it and are not in that list.
  for (Collider* collider : colliders_) {
    if (collider->state_->body == &body) {
      detachCollider(*collider);
    }
  }
  for (WheelCollider* wheel : wheels_) {
    if (wheel->state_->body == &body) {
      wheel->state_->body = nullptr;
      wheel->state_->index = -1;
    }
  }
  removeBodyFromWorld(body);
  body.state_->vehicle.reset();
  body.state_->raycaster.reset();
  std::erase(bodies_, &body);
  // This also retires the resolvedBody pointers that still name the removed body: they are looked
  // up again before they are next used.
  ++generation_;
  needsSync_ = true;
  needsFullSync_ = true;
  body.world_ = nullptr;
}

void PhysicsWorld::add(WheelCollider& wheel) {
  wheel.world_ = this;
  wheel.state_->resolvedGeneration = 0;
  wheels_.push_back(&wheel);
  // No full sync is needed, since each sync goes through the whole of wheels_.
  needsSync_ = true;
}

// The Bullet vehicle keeps its old wheels until the next sync rebuilds it, so until then its wheel
// indices and the body's list do not match.
void PhysicsWorld::remove(WheelCollider& wheel) {
  if (RigidBody* body = wheel.state_->body) {
    std::erase(body->state_->wheels, &wheel);
    body->state_->wheelsDirty = true;
  }
  std::erase(wheels_, &wheel);
  wheel.world_ = nullptr;
}

void PhysicsWorld::physicsStep(float seconds) {
  // A zero or negative step changes nothing, and pendingForce waits for the next real step.
  if (seconds <= 0.0F) {
    return;
  }
  syncScene();
  for (RigidBody* body : bodies_) {
    prepareStep(*body, seconds);
  }
  // With 0 as the largest number of substeps, Bullet advances once by exactly this time and
  // carries no remainder into the next call.
  bullet_->world.stepSimulation(seconds, 0, seconds);
  for (RigidBody* body : bodies_) {
    writeBack(*body);
  }
  // Events come last, so that handlers find the bodies already at their new poses and may change
  // the scene without disturbing the step.
  collectContacts();
  dispatchEvents();
}

std::optional<RaycastHit> PhysicsWorld::raycast(Vec3 origin, Vec3 direction, float maxDistance,
                                                bool hitTriggers) {
  // Components registered since the last step have no Bullet objects yet. The sync builds them,
  // and the refreshed bounds let the broadphase find them where they are.
  if (needsSync_) {
    syncScene();
    bullet_->world.updateAabbs();
  }
  const float length = glm::length(direction);
  if (length <= 0.0F || maxDistance <= 0.0F) {
    return std::nullopt;
  }
  // The direction may have any length above zero: (0, 0, 2) with a maxDistance of 10 is multiplied
  // by 5, so the segment is 10 m long.
  physics_detail::RayQuery query(toBullet(origin),
                                 toBullet(origin + direction * (maxDistance / length)), nullptr,
                                 hitTriggers);
  if (!query.cast(bullet_->world)) {
    return std::nullopt;
  }
  Collider* collider = colliderAt(*query.object, query.childIndex);
  if (collider == nullptr) {
    return std::nullopt;
  }
  // The fraction is turned back into metres: 0.4 of 10 m is reported as a distance of 4, at origin
  // + (0, 0, 4) for that direction.
  return RaycastHit{collider, origin + direction * (maxDistance * query.fraction / length),
                    glm::normalize(toVec3(query.normal)), query.fraction * maxDistance};
}

void PhysicsWorld::syncScene() {
  // Colliders first: they find their bodies (registering any not yet known) and their poses,
  // which the bodies then use to lay out their compound shapes.
  const std::uint64_t activity = engine_ != nullptr ? engine_->activityStamp() : 0;
  // The short path skips colliders that were inactive at the last full pass, so it is taken only
  // while the activity stamp stands still and no collider, body or layer change has asked for a
  // full pass.
  if (needsFullSync_ || activity != syncedActivity_) {
    liveColliders_.clear();
    for (Collider* collider : colliders_) {
      if (syncCollider(*collider)) {
        liveColliders_.push_back(collider);
      }
    }
    syncedActivity_ = activity;
    // Cleared after the loop, because a body registered from inside it sets the flag again; the
    // raised generation takes care of the colliders already passed.
    needsFullSync_ = false;
  } else {
    for (Collider* collider : liveColliders_) {
      syncCollider(*collider);
    }
  }
  for (WheelCollider* wheel : wheels_) {
    syncWheel(*wheel);
  }
  for (RigidBody* body : bodies_) {
    syncBody(*body);
  }
  needsSync_ = false;
}

// Works out how the collider should stand in Bullet now, compares that with how it was placed, and
// places it again only on a difference. An inactive collider wants kNone, so it is detached but
// keeps its shape and pose for its return. The result tells syncScene whether to keep it in
// liveColliders_.
bool PhysicsWorld::syncCollider(Collider& collider) {
  ColliderState& state = *collider.state_;
  const bool active = collider.enabled() && collider.object().activeInHierarchy();
  Placement placement = Placement::kNone;
  RigidBody* body = nullptr;
  int group = 0;
  bool moved = false;
  if (active) {
    const SceneObject* parent = collider.object().parent();
    // Finding the body means a search up through the parents, so the answer is kept until a body
    // registers or leaves, or the object gets another parent.
    if (state.resolvedGeneration != generation_ || state.resolvedParent != parent) {
      state.resolvedBody = collider.attachedRigidBody();
      if (state.resolvedBody != nullptr && state.resolvedBody->world_ == nullptr) {
        // A collider may be synced before its body has registered itself. Registering it here lets
        // the body loop of this same sync build it.
        add(*state.resolvedBody);
      }
      state.resolvedParent = parent;
      // Read after the add above, which raises generation_; an earlier value would cause another
      // lookup at the next sync.
      state.resolvedGeneration = generation_;
    }
    body = state.resolvedBody;
    const std::uint64_t stamp = collider.object().poseStamp();
    moved = stamp != state.poseStamp;
    // The walk through the parents is made only when the object's stamp has changed, or when
    // setCenter has voided the stored one.
    if (moved) {
      state.pose = worldPose(collider.object());
      state.poseStamp = stamp;
    }
    // Shapes need positive sizes, so a mirrored object builds the same shape; the signed scale
    // still decides where its centre goes.
    const Vec3 scale = glm::abs(state.pose.scale);
    if (state.shapeDirty || scale != state.shapeScale) {
      detachCollider(collider);  // nothing may hold the old shape
      // Detaching has set the placement to kNone, so the comparison further down is sure to place
      // the collider again with the new shape.
      state.shape = collider.makeShape(scale);
      state.shape->setUserPointer(&collider);
      state.shapeScale = scale;
      state.shapeDirty = false;
    }
    // A trigger stays out of the compound even under a body: a compound is one Bullet object, and
    // the contact response flag holds for the whole of it.
    if (collider.isTrigger()) {
      placement = Placement::kStandalone;
      group = body != nullptr ? physics_detail::kBodyTrigger : physics_detail::kStaticTrigger;
    } else if (body != nullptr) {
      placement = Placement::kCompound;
    } else {
      placement = Placement::kStandalone;
      group = physics_detail::kStaticSolid;
    }
  }
  // Bullet applies the pair filter when a pair is formed and then keeps the pair, so a new layer
  // takes hold only when the collider leaves the world and enters again.
  const bool relayered = placement != Placement::kNone &&
                         (state.layer != collider.layer() || state.layerRevision != layerRevision_);
  if (placement != state.placement || body != state.body || group != state.group || relayered) {
    detachCollider(collider);
    if (placement != Placement::kNone) {
      placeCollider(collider, placement, body, group);
    }
  } else if (placement == Placement::kStandalone && moved) {
    // A compound child needs nothing here when it moves: updateCompound compares the children's
    // transforms each time its body is synced.
    moveStandalone(collider);
  }
  return active;
}

// Expects a detached collider with a current shape and pose. What is recorded first is what
// syncCollider compares with next time.
void PhysicsWorld::placeCollider(Collider& collider, Placement placement, RigidBody* body,
                                 int group) {
  ColliderState& state = *collider.state_;
  state.placement = placement;
  state.body = body;
  state.group = group;
  state.layer = collider.layer();
  state.layerRevision = layerRevision_;
  state.tag.body = body;
  if (placement == Placement::kCompound) {
    BodyState& carrier = *body->state_;
    // Taken before the push, so it is the child's slot both in children and in the compound; the
    // two lists must keep the same order.
    state.childIndex = static_cast<int>(carrier.children.size());
    carrier.children.push_back(&collider);
    // The child goes in at the origin and is moved to its real place by updateCompound when the
    // body is synced.
    carrier.compound->addChildShape(btTransform::getIdentity(), state.shape.get());
    carrier.compoundDirty = true;
    return;
  }
  // The object outlives a detach and is used again, so its shape, flags and transform are set on
  // each placement.
  if (!state.object) {
    state.object = std::make_unique<btCollisionObject>();
    state.object->setUserPointer(&state.tag);
  }
  btCollisionObject& object = *state.object;
  object.setCollisionShape(state.shape.get());
  // A body's trigger is static to Bullet as well: it is carried along by its object's pose, not
  // simulated.
  int flags = btCollisionObject::CF_STATIC_OBJECT;
  if (isTriggerGroup(group)) {
    flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  }
  object.setCollisionFlags(flags);
  // The centre is a local point, so it is scaled, turned and then moved: a centre of y = 0.5 at
  // scale 2, unturned, on an object at y = 3 lands at y = 4.
  state.placedPosition =
      state.pose.position + state.pose.rotation * (collider.center() * state.pose.scale);
  state.placedRotation = state.pose.rotation;
  const btTransform transform = toBullet(state.placedPosition, state.placedRotation);
  object.setWorldTransform(transform);
  object.setInterpolationWorldTransform(transform);
  // Still objects sleep (no bounds refresh each step); a body's trigger moves with the body.
  object.forceActivationState(group == physics_detail::kBodyTrigger ? DISABLE_DEACTIVATION
                                                                    : ISLAND_SLEEPING);
  bullet_->world.addCollisionObject(&object, group, physics_detail::groupMask(group));
}

void PhysicsWorld::moveStandalone(Collider& collider) {
  ColliderState& state = *collider.state_;
  const Vec3 position =
      state.pose.position + state.pose.rotation * (collider.center() * state.pose.scale);
  // A new stamp need not mean a new place, as when setCenter is given the value it had; the bounds
  // are then left alone.
  if (position == state.placedPosition && state.pose.rotation == state.placedRotation) {
    return;
  }
  state.placedPosition = position;
  state.placedRotation = state.pose.rotation;
  const btTransform transform = toBullet(position, state.pose.rotation);
  state.object->setWorldTransform(transform);
  state.object->setInterpolationWorldTransform(transform);
  // Sleeping objects are passed over by Bullet's refresh of bounds during a step; without this the
  // broadphase would go on looking for the collider in its old place.
  bullet_->world.updateSingleAabb(state.object.get());
}

// Undoes placeCollider. On a collider that is not placed it only resets the fields, so callers
// need not check first.
void PhysicsWorld::detachCollider(Collider& collider) {
  ColliderState& state = *collider.state_;
  if (state.placement == Placement::kStandalone) {
    bullet_->world.removeCollisionObject(state.object.get());
  } else if (state.placement == Placement::kCompound) {
    BodyState& carrier = *state.body->state_;
    const auto index = static_cast<std::size_t>(state.childIndex);
    carrier.compound->removeChildShapeByIndex(state.childIndex);
    // Bullet moves the last child into the freed slot; the index map follows it.
    carrier.children[index] = carrier.children.back();
    carrier.children.pop_back();
    // With children A, B and C, removing A puts C in slot 0 and its childIndex becomes 0. If the
    // last child was the one removed, no other has moved.
    if (index < carrier.children.size()) {
      carrier.children[index]->state_->childIndex = state.childIndex;
    }
    // The bounds still cover the removed child until they are worked out again. The dirty flag
    // does the same for the centre of mass and the inertia.
    carrier.compound->recalculateLocalAabb();
    carrier.compoundDirty = true;
  }
  state.placement = Placement::kNone;
  state.body = nullptr;
  state.tag.body = nullptr;
  state.group = 0;
  state.childIndex = -1;
}

// Finds the body as syncCollider does, but takes the pose anew on each sync. An inactive wheel has
// no body and so drops out of its vehicle.
void PhysicsWorld::syncWheel(WheelCollider& wheel) {
  WheelState& state = *wheel.state_;
  RigidBody* body = nullptr;
  if (wheel.enabled() && wheel.object().activeInHierarchy()) {
    const SceneObject* parent = wheel.object().parent();
    if (state.resolvedGeneration != generation_ || state.resolvedParent != parent) {
      state.resolvedBody = wheel.attachedRigidBody();
      if (state.resolvedBody != nullptr && state.resolvedBody->world_ == nullptr) {
        add(*state.resolvedBody);
      }
      state.resolvedParent = parent;
      state.resolvedGeneration = generation_;
    }
    body = state.resolvedBody;
    state.pose = worldPose(wheel.object());
  }
  // Both the body that loses the wheel and the one that gains it must rebuild their vehicles. The
  // index stays -1 until rebuildVehicle gives the wheel a number.
  if (body != state.body) {
    if (state.body != nullptr) {
      state.body->state_->wheelsDirty = true;
    }
    if (body != nullptr) {
      body->state_->wheelsDirty = true;
    }
    state.body = body;
    state.index = -1;
  }
}

// Brings one body up to date in this order: Bullet body, compound, mass, transform, vehicle. Each
// step uses results of the ones before it. An inactive body leaves the world but keeps its Bullet
// body and its velocities for its return.
void PhysicsWorld::syncBody(RigidBody& body) {
  BodyState& state = *body.state_;
  if (!body.object().activeInHierarchy()) {
    removeBodyFromWorld(body);
    return;
  }
  if (!state.body) {
    btRigidBody::btRigidBodyConstructionInfo info(body.mass(), nullptr, state.compound.get());
    state.body = std::make_unique<btRigidBody>(info);
    state.body->setUserPointer(&state.tag);
    state.body->setFlags(BT_DISABLE_WORLD_GRAVITY);  // each body's own gravity is set per step
    state.body->forceActivationState(DISABLE_DEACTIVATION);
  }
  const Pose pose = worldPose(body.object());
  // The old centre and the dirty flag are read now because updateCompound replaces the one and
  // updateMass clears the other.
  const Vec3 oldCenter = state.centerOfMass;
  const bool rebuilt = state.compoundDirty;
  updateCompound(body, pose.position, pose.rotation);
  if (rebuilt || body.mass() != state.massBuilt || body.isKinematic() != state.kinematicBuilt) {
    // Bullet takes the group only when a body is added, so one that turns kinematic or dynamic
    // leaves here and is added again below.
    const bool regroup = state.inWorld && body.isKinematic() != state.kinematicBuilt;
    if (regroup) {
      removeBodyFromWorld(body);
    }
    updateMass(body);
  }

  btRigidBody& rigid = *state.body;
  // The origin of a Bullet body is its centre of mass, so the object's pose is shifted by the
  // turned centre; writeBack takes the shift off again.
  const btTransform transform =
      toBullet(pose.position + pose.rotation * state.centerOfMass, pose.rotation);
  if (!state.inWorld) {
    rigid.setWorldTransform(transform);
    rigid.setInterpolationWorldTransform(transform);
    if (!body.isKinematic()) {
      // These are the velocities removeBodyFromWorld saved, or those set while the body was out of
      // the world.
      rigid.setLinearVelocity(toBullet(body.velocity_));
      rigid.setAngularVelocity(toBullet(body.angularVelocity_));
    }
    const int group = body.isKinematic() ? physics_detail::kKinematic : physics_detail::kDynamic;
    bullet_->world.addRigidBody(&rigid, group, physics_detail::groupMask(group));
    // A shifted centre of mass counts too: the object has not moved, but the origin of the Bullet
    // body has. A dynamic body's velocity is left alone, so after a move it goes on at its old
    // speed.
    state.inWorld = true;
  } else if (!state.hasSynced || !samePose(pose, state.synced) || state.centerOfMass != oldCenter) {
    // Moved by the game: a teleport (a kinematic body carries no velocity from it).
    rigid.setWorldTransform(transform);
    rigid.setInterpolationWorldTransform(transform);
  }
  state.synced = pose;
  state.hasSynced = true;

  // Comes after the body exists and its centre of mass is settled: the vehicle keeps a pointer to
  // the one, and updateWheels measures the mounts from the other.
  if (state.wheelsDirty) {
    rebuildVehicle(body);
  }
  state.drives = state.vehicle && !body.isKinematic();
  updateWheels(body, pose.position, pose.rotation);
}

// Finds the centre of mass and lays the children out around it. Their poses are the world poses of
// the collider pass, so toBody brings them back into the body's frame first.
void PhysicsWorld::updateCompound(RigidBody& body, const Vec3& bodyPosition,
                                  const Quat& bodyRotation) {
  BodyState& state = *body.state_;
  const Quat toBody = glm::inverse(bodyRotation);
  // An override is read again on each sync, so a new value takes hold without the dirty flag.
  if (state.compoundDirty || body.centerOfMassOverride_) {
    Vec3 weighted{0.0F};
    float volume = 0.0F;
    for (const Collider* child : state.children) {
      const ColliderState& childState = *child->state_;
      const Pose& pose = childState.pose;
      const Vec3 centre = pose.position + pose.rotation * (child->center() * pose.scale);
      const float childVolume = child->volume(childState.shapeScale);
      // The parts count as equally dense: 1 m³ at x = 0 and 3 m³ at x = 4 put the centre at (0 × 1
      // + 4 × 3) / 4 = 3.
      weighted += toBody * (centre - bodyPosition) * childVolume;
      volume += childVolume;
    }
    state.centerOfMass =
        body.centerOfMassOverride_.value_or(volume > 0.0F ? weighted / volume : Vec3(0.0F));
  }
  bool moved = false;
  for (std::size_t i = 0; i < state.children.size(); ++i) {
    const Collider& child = *state.children[i];
    const Pose& pose = child.state_->pose;
    const Vec3 centre = pose.position + pose.rotation * (child.center() * pose.scale);
    const btTransform local =
        toBullet(toBody * (centre - bodyPosition) - state.centerOfMass, toBody * pose.rotation);
    const int index = static_cast<int>(i);
    // The exact comparison leaves an unmoved layout alone. The false puts off the bounds, which
    // are then worked out once after the loop.
    if (!(state.compound->getChildTransform(index) == local)) {
      state.compound->updateChildTransform(index, local, false);
      moved = true;
    }
  }
  if (moved) {
    state.compound->recalculateLocalAabb();
  }
}

void PhysicsWorld::updateMass(RigidBody& body) {
  BodyState& state = *body.state_;
  btRigidBody& rigid = *state.body;
  if (body.isKinematic()) {
    rigid.setCollisionFlags(rigid.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    // A mass of 0 gives an inverse mass of 0, so pushes cannot move the body; the speed it had as
    // a dynamic one is cleared as well.
    rigid.setMassProps(0.0F, btVector3(0.0F, 0.0F, 0.0F));
    rigid.setLinearVelocity(btVector3(0.0F, 0.0F, 0.0F));
    rigid.setAngularVelocity(btVector3(0.0F, 0.0F, 0.0F));
  } else {
    rigid.setCollisionFlags(rigid.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
    const float mass = body.mass();
    // A body with no solid collider turns like a one-metre box.
    btVector3 inertia(mass / 6.0F, mass / 6.0F, mass / 6.0F);
    // Bullet takes the compound's inertia from the box around its parts. With no parts the value
    // above stands: 1200 kg gives 200 kg·m² on each axis.
    if (!state.children.empty()) {
      state.compound->calculateLocalInertia(mass, inertia);
    }
    rigid.setMassProps(mass, inertia);
  }
  // Setting the mass changes only the local inertia; the world one, which impulses use, must be
  // derived from it again.
  rigid.updateInertiaTensor();
  state.massBuilt = body.mass();
  state.kinematicBuilt = body.isKinematic();
  state.compoundDirty = false;
}

// Bullet's vehicle has no call to take a wheel out, so it is built anew from the wheels that name
// this body, in the order of wheels_. A wheel's index must be the same in state.wheels and in the
// vehicle.
void PhysicsWorld::rebuildVehicle(RigidBody& body) {
  BodyState& state = *body.state_;
  state.drives = false;
  state.vehicle.reset();
  state.wheels.clear();
  state.wheelsDirty = false;
  for (WheelCollider* wheel : wheels_) {
    if (wheel->state_->body == &body) {
      wheel->state_->index = static_cast<int>(state.wheels.size());
      state.wheels.push_back(wheel);
    }
  }
  if (state.wheels.empty()) {
    state.raycaster.reset();
    return;
  }
  if (!state.raycaster) {
    state.raycaster = std::make_unique<physics_detail::WheelRaycaster>(bullet_->world, *state.body);
  }
  const btRaycastVehicle::btVehicleTuning tuning;
  state.vehicle = std::make_unique<physics_detail::GripVehicle>(tuning, state.body.get(),
                                                                state.raycaster.get());
  // Right is +x, up +y, forward +z.
  state.vehicle->setCoordinateSystem(0, 1, 2);
  for (const WheelCollider* wheel : state.wheels) {
    // The mount, direction and axle are placeholders: updateWheels sets the real ones later in the
    // same sync.
    btWheelInfo& info = state.vehicle->addWheel(
        btVector3(0.0F, 0.0F, 0.0F), btVector3(0.0F, -1.0F, 0.0F), btVector3(-1.0F, 0.0F, 0.0F),
        wheel->suspensionDistance(), wheel->radius(), tuning, false);
    // Bullet fills these in its first step; until then the wheel hangs free.
    info.m_raycastInfo.m_suspensionLength = wheel->suspensionDistance();
    info.m_raycastInfo.m_isInContact = false;
    info.m_wheelsSuspensionForce = 0.0F;
    info.m_suspensionRelativeVelocity = 0.0F;
    info.m_clippedInvContactDotSuspension = 1.0F;
    info.m_skidInfo = 1.0F;
  }
}

// Runs on each sync, so changed mounts, radii and steering angles reach Bullet before the next
// step without a rebuild.
void PhysicsWorld::updateWheels(RigidBody& body, const Vec3& bodyPosition,
                                const Quat& bodyRotation) {
  BodyState& state = *body.state_;
  if (!state.vehicle) {
    return;
  }
  const Quat toBody = glm::inverse(bodyRotation);
  for (std::size_t i = 0; i < state.wheels.size(); ++i) {
    const WheelCollider& wheel = *state.wheels[i];
    const Pose& pose = wheel.state_->pose;
    const Vec3 mount = pose.position + pose.rotation * (wheel.center() * pose.scale);
    const Quat turn = toBody * pose.rotation;
    btWheelInfo& info = state.vehicle->getWheelInfo(static_cast<int>(i));
    // Bullet measures the mount from the centre of mass, not from the object's origin, so the
    // centre is taken off.
    info.m_chassisConnectionPointCS =
        toBullet(toBody * (mount - bodyPosition) - state.centerOfMass);
    info.m_wheelDirectionCS = toBullet(turn * Vec3(0.0F, -1.0F, 0.0F));
    // Bullet's axle points left: forward = up × axle.
    info.m_wheelAxleCS = toBullet(turn * Vec3(-1.0F, 0.0F, 0.0F));
    info.m_suspensionRestLength1 = wheel.suspensionDistance();
    // Bullet wants this one in centimetres: 0.3 m becomes 30.
    info.m_maxSuspensionTravelCm = wheel.suspensionDistance() * 100.0F;
    info.m_wheelsRadius = wheel.radius();
    info.m_steering = glm::radians(wheel.steerAngle());
  }
}

void PhysicsWorld::prepareStep(RigidBody& body, float seconds) {
  BodyState& state = *body.state_;
  // Taken and cleared before the check, so a force given to an inactive or kinematic body is
  // dropped, not saved up.
  const Vec3 force = std::exchange(state.pendingForce, Vec3(0.0F));
  if (!state.inWorld || body.isKinematic()) {
    return;
  }
  btRigidBody& rigid = *state.body;
  const RigidBodyConstraints& frozen = body.constraints();
  const btVector3 linearFactor(frozen.freezePositionX ? 0.0F : 1.0F,
                               frozen.freezePositionY ? 0.0F : 1.0F,
                               frozen.freezePositionZ ? 0.0F : 1.0F);
  const btVector3 angularFactor(frozen.freezeRotationX ? 0.0F : 1.0F,
                                frozen.freezeRotationY ? 0.0F : 1.0F,
                                frozen.freezeRotationZ ? 0.0F : 1.0F);
  // The factors stop the solver from adding speed on a frozen axis; multiplying the velocities by
  // them below removes the speed already there.
  rigid.setLinearFactor(linearFactor);
  rigid.setAngularFactor(angularFactor);
  // Drag takes away a share of the speed. A drag of 0.5 over 0.02 s keeps 0.99 of it; a drag of 60
  // would give -0.2, and the floor of 0 stops the body instead of reversing it.
  const float keep = std::max(0.0F, 1.0F - body.drag() * seconds);
  const float keepTurning = std::max(0.0F, 1.0F - body.angularDrag() * seconds);
  rigid.setLinearVelocity(rigid.getLinearVelocity() * linearFactor * keep);
  rigid.setAngularVelocity(rigid.getAngularVelocity() * angularFactor * keepTurning);
  rigid.setGravity(body.useGravity() ? toBullet(gravity_) : btVector3(0.0F, 0.0F, 0.0F));
  rigid.applyCentralForce(toBullet(force));

  if (!state.drives) {
    return;
  }
  const float mass = body.mass();
  for (std::size_t i = 0; i < state.wheels.size(); ++i) {
    const WheelCollider& wheel = *state.wheels[i];
    btWheelInfo& info = state.vehicle->getWheelInfo(static_cast<int>(i));
    // Bullet's suspension constants are per kilogram of chassis.
    info.m_suspensionStiffness = wheel.suspensionSpring().spring / mass;
    info.m_wheelsDampingCompression = wheel.suspensionSpring().damper / mass;
    info.m_wheelsDampingRelaxation = wheel.suspensionSpring().damper / mass;
    // Lifts Bullet's own cap, so the spring and damper alone set the force.
    info.m_maxSuspensionForce = std::numeric_limits<float>::max();
    info.m_frictionSlip = wheel.sidewaysFriction().stiffness;
    // The tyre passes on at most forward grip × its load (from the last step).
    const float grip =
        wheel.forwardFriction().stiffness * std::max(0.0F, info.m_wheelsSuspensionForce);
    // The floor keeps a wheel with no radius from dividing by zero.
    const float radius = std::max(wheel.radius(), 0.01F);
    // Torque over radius is the force at the road: 300 N·m at 0.3 m pushes with 1000 N. A wheel
    // without load has no grip, so it passes on none of it.
    info.m_engineForce = std::clamp(wheel.motorTorque() / radius, -grip, grip);
    // Bullet brakes with an impulse per step.
    info.m_brake = std::min(std::max(0.0F, wheel.brakeTorque()) / radius, grip) * seconds;
  }
  // The wheels push the chassis before the step rather than after it (as a Bullet action
  // would), so that the velocity read between steps is the one the body moved with.
  state.vehicle->updateVehicle(seconds);
}

// Only dynamic bodies in the world are copied back; a kinematic one follows its object, which
// syncBody reads.
void PhysicsWorld::writeBack(RigidBody& body) {
  BodyState& state = *body.state_;
  if (!state.inWorld || body.isKinematic()) {
    return;
  }
  const btTransform& transform = state.body->getWorldTransform();
  const Quat rotation = toQuat(transform.getRotation());
  SceneObject& object = body.object();
  const DrawPoses::Motion motion(object.engine().drawPoses());  // a step's motion, drawn smoothly
  // The reverse of the shift in syncBody: the object's origin is the Bullet origin less the turned
  // centre of mass.
  object.setPosition(toVec3(transform.getOrigin()) - rotation * state.centerOfMass);
  object.setRotation(rotation);
  // Read back from the object, not copied from Bullet: going through the parents' local space may
  // round the values, and samePose wants exact equality. Otherwise the next sync could take the
  // body's own motion for a teleport.
  state.synced = worldPose(object);
  if (state.drives) {
    for (int i = 0; i < state.vehicle->getNumWheels(); ++i) {
      btWheelInfo& info = state.vehicle->getWheelInfo(i);
      // Keeps the rolling angle between -π and π, so that a long drive does not wear down its
      // precision.
      info.m_rotation = std::remainder(info.m_rotation, glm::two_pi<float>());
    }
  }
}

// Saves the velocities so that syncBody can give them back when the body returns. For a body
// already out of the world only drives is cleared.
void PhysicsWorld::removeBodyFromWorld(RigidBody& body) {
  BodyState& state = *body.state_;
  state.drives = false;
  if (state.inWorld) {
    body.velocity_ = toVec3(state.body->getLinearVelocity());
    body.angularVelocity_ = toVec3(state.body->getAngularVelocity());
    bullet_->world.removeRigidBody(state.body.get());
    state.inWorld = false;
  }
}

// A standalone object names its collider in the tag. A body's tag does not, so the child index
// picks the collider; an index outside the list, such as -1, gives nullptr.
Collider* PhysicsWorld::colliderAt(const btCollisionObject& object, int childIndex) {
  const ObjectTag& tag = tagOf(object);
  if (tag.collider != nullptr) {
    return tag.collider;
  }
  const std::vector<Collider*>& children = tag.body->state_->children;
  return childIndex >= 0 && static_cast<std::size_t>(childIndex) < children.size()
             ? children[static_cast<std::size_t>(childIndex)]
             : nullptr;
}

void PhysicsWorld::collectContacts() {
  // Every collider pair with a contact point this step; a pair begins when a point reaches
  // zero distance and lasts while Bullet keeps any point for it. Only beginnings are reported.
  // A pair whose trigger flags differ from last step's is another pair: when a collider turns
  // from trigger to solid (or back) its old pair is simply gone, and if the two still touch in
  // the step after the change the new kind begins (a trigger entry or a contact).
  found_.clear();
  btDispatcher& dispatcher = bullet_->dispatcher;
  const int manifolds = dispatcher.getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    const btPersistentManifold& manifold = *dispatcher.getManifoldByIndexInternal(i);
    for (int j = 0; j < manifold.getNumContacts(); ++j) {
      const btManifoldPoint& point = manifold.getContactPoint(j);
      Collider* a = colliderAt(*manifold.getBody0(), point.m_index0);
      Collider* b = colliderAt(*manifold.getBody1(), point.m_index1);
      if (a == nullptr || b == nullptr) {
        continue;
      }
      // Bullet may hold the two objects in either order; sorting them by serial makes both orders
      // one pair.
      if (b->state_->serial < a->state_->serial) {
        std::swap(a, b);
      }
      // Bit 0 stands for a and bit 1 for b, so this must follow the swap: 2 means that only b is a
      // trigger, 3 that both are.
      const auto triggers = static_cast<std::uint8_t>((isTriggerGroup(a->state_->group) ? 1 : 0) |
                                                      (isTriggerGroup(b->state_->group) ? 2 : 0));
      found_.push_back(
          Pair{a->state_->serial, b->state_->serial, triggers, a, b, point.getDistance() <= 0.0F});
    }
  }
  // Brings the points of one pair together for the loop below and gives previous_ the order that
  // binary_search needs.
  std::sort(found_.begin(), found_.end(),
            [](const Pair& x, const Pair& y) { return pairLess(x, y); });

  kept_.clear();
  events_.clear();
  for (auto it = found_.begin(); it != found_.end();) {
    bool touching = false;
    auto next = it;
    // Takes one run of equal pairs; a single touching point is enough for the whole pair.
    for (; next != found_.end() && samePair(*next, *it); ++next) {
      touching = touching || next->touching;
    }
    const bool persisted =
        std::binary_search(previous_.begin(), previous_.end(), *it,
                           [](const Pair& x, const Pair& y) { return pairLess(x, y); });
    // A new pair that is only near is not kept, so its beginning can still be reported later.
    // Distances of 0.02, -0.01 and 0.01 in three steps give no event, one event, and then a kept
    // pair without a second one.
    if (persisted || touching) {
      kept_.push_back(*it);
      if (!persisted) {
        events_.push_back(Event{it->a, it->b, it->triggers != 0});
      }
    }
    it = next;
  }
  // kept_ was filled in sorted order, so previous_ stays sorted for the next search; swapping lets
  // both lists keep their storage.
  previous_.swap(kept_);
}

namespace {

// Calls the handler on every component of `target` while it and `other` live and the target
// stays active (handlers may deactivate or destroy either).
void notify(const Ref<SceneObject>& target, const Ref<Collider>& other, bool trigger) {
  // Each condition is tested again before each call, and components are reached by index, because
  // a handler may change the list or end either object.
  for (std::size_t i = 0; target.exists() && other.exists() && target->activeInHierarchy() &&
                          i < target->components().size();
       ++i) {
    Component& component = *target->components()[i];
    if (trigger) {
      component.onTriggerEnter(*other);
    } else {
      component.onCollisionEnter(*other);
    }
  }
}

// One side of a pair: the collider's object, then the object carrying its body.
void deliver(const Ref<Collider>& self, const Ref<Collider>& other, bool trigger) {
  // A handler of an earlier event, or of the other side of this one, may have destroyed either
  // collider.
  if (!self.exists() || !other.exists()) {
    return;
  }
  const Ref<SceneObject> own(&self->object());
  RigidBody* body = self->attachedRigidBody();
  // Left empty when the body sits on the collider's own object, which would otherwise be told
  // twice. It is looked up before the first notify, after which self may be gone.
  const Ref<SceneObject> carrier(body != nullptr && &body->object() != own.get() ? &body->object()
                                                                                 : nullptr);
  notify(own, other, trigger);
  notify(carrier, other, trigger);
}

}  // namespace

// Tells both sides of each beginning, the one registered first going first. Handlers may cast rays
// or add and remove components meanwhile, as none of these touch events_.
void PhysicsWorld::dispatchEvents() {
  for (const Event& event : events_) {
    deliver(event.a, event.b, event.trigger);
    deliver(event.b, event.a, event.trigger);
  }
}

}  // namespace platform
