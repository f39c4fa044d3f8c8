#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "tests/physics/physics_fixture.h"

namespace {

using platform::BoxCollider;
using platform::Collider;
using platform::Engine;
using platform::RigidBody;
using platform::SceneObject;
using platform::SphereCollider;
using platform::Vec3;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;

class Events : public physics_test::PhysicsTest {};

TEST_F(Events, TriggerEntryReachesBothSidesOncePerEntry) {
  RigidBody* ball = nullptr;
  build([&](Engine& e) {
    BoxCollider& gate = box("gate", Vec3(0.0F), Vec3(2.0F));
    gate.setTrigger(true);
    log(gate.object());
    auto& object = e.createObject("ball");
    object.setLocalPosition(Vec3(0.0F, 0.0F, -3.0F));
    object.addComponent<SphereCollider>(0.25F);
    ball = &object.addComponent<RigidBody>();
    ball->setUseGravity(false);
    ball->setVelocity(Vec3(0.0F, 0.0F, 2.0F));
    log(object);
  });
  run(1.0F);  // overlaps from z = -1.25 (t = 0.875 s)
  EXPECT_THAT(hits, UnorderedElementsAre("trigger gate<ball", "trigger ball<gate"));
  EXPECT_NEAR(ball->object().position().z, -1.0F, 1e-3F);  // a trigger pushes nothing

  hits.clear();
  run(1.0F);  // still inside up to z = 1.25
  EXPECT_THAT(hits, IsEmpty());

  run(1.0F);  // out at z = 3
  ball->setVelocity(Vec3(0.0F, 0.0F, -2.0F));
  run(1.2F);  // back in from z = 1.25
  EXPECT_THAT(hits, UnorderedElementsAre("trigger gate<ball", "trigger ball<gate"));
}

TEST_F(Events, TriggerSwitchedToSolidStopsTheBody) {
  BoxCollider* plate = nullptr;
  RigidBody* body = nullptr;
  build([&](Engine&) {
    plate = &box("plate", Vec3(0.0F), Vec3(4.0F, 0.2F, 4.0F));
    plate->setTrigger(true);
    log(plate->object());
    body = &dynamicBox("box", Vec3(0.0F, 2.0F, 0.0F));
    log(body->object());
  });
  run(1.5F);
  EXPECT_LT(body->object().position().y, -2.0F);
  EXPECT_THAT(hits, UnorderedElementsAre("trigger plate<box", "trigger box<plate"));

  hits.clear();
  plate->setTrigger(false);
  body->object().setPosition(
      Vec3(0.0F, 2.0F, 0.0F));  // moving a dynamic body's object teleports it
  body->setVelocity(Vec3(0.0F));
  run(2.0F);
  EXPECT_NEAR(body->object().position().y, 0.6F, 0.02F);
  EXPECT_THAT(hits, UnorderedElementsAre("contact plate<box", "contact box<plate"));
}

struct SwitchCase {
  std::string name;
  void (*off)(SceneObject& group, Collider& ground, Collider& gate);
  void (*on)(SceneObject& group, Collider& ground, Collider& gate);
};

class Switched : public physics_test::PhysicsTest,
                 public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(Switched, CollidersOutOfPlayRaiseNothingAndDoNotBlock) {
  SceneObject* group = nullptr;
  BoxCollider* ground = nullptr;
  BoxCollider* gate = nullptr;
  RigidBody* body = nullptr;
  build([&](Engine& e) {
    group = &e.createObject("group");
    ground = &box("ground", Vec3(0.0F, -0.5F, 0.0F), Vec3(10.0F, 1.0F, 10.0F), group);
    gate = &box("gate", Vec3(0.0F, 2.0F, 0.0F), Vec3(3.0F, 0.5F, 3.0F), group);
    gate->setTrigger(true);
    log(ground->object());
    log(gate->object());
    body = &dynamicBox("box", Vec3(0.0F, 4.0F, 0.0F));
    log(body->object());
  });
  GetParam().off(*group, *ground, *gate);
  run(1.5F);
  EXPECT_LT(body->object().position().y, -3.0F);
  EXPECT_THAT(hits, IsEmpty());

  GetParam().on(*group, *ground, *gate);
  body->object().setPosition(Vec3(0.0F, 4.0F, 0.0F));
  body->setVelocity(Vec3(0.0F));
  run(2.0F);
  EXPECT_NEAR(body->object().position().y, 0.5F, 0.02F);
  EXPECT_THAT(hits, UnorderedElementsAre("trigger gate<box", "trigger box<gate",
                                         "contact ground<box", "contact box<ground"));
}

INSTANTIATE_TEST_SUITE_P(
    Ways, Switched,
    ::testing::Values(SwitchCase{"inactiveObject",
                                 [](SceneObject& g, Collider&, Collider&) { g.setActive(false); },
                                 [](SceneObject& g, Collider&, Collider&) { g.setActive(true); }},
                      SwitchCase{"disabledCollider",
                                 [](SceneObject&, Collider& ground, Collider& gate) {
                                   ground.setEnabled(false);
                                   gate.setEnabled(false);
                                 },
                                 [](SceneObject&, Collider& ground, Collider& gate) {
                                   ground.setEnabled(true);
                                   gate.setEnabled(true);
                                 }}),
    [](const auto& info) { return info.param.name; });

// A trigger/solid change of either collider of a touching pair: which begin events the step
// after the change brings. Nothing reports a contact's end, so the old pair is simply gone, and
// the pair of the new kind begins as a new one. `off` names a collider that is disabled from
// the change until a later step, when the new kind begins.
struct KindChange {
  std::string name;
  bool bodyTrigger;  // the body's collider, before the change
  bool zoneTrigger;  // the static zone's, before
  bool bodyTriggerAfter;
  bool zoneTriggerAfter;
  std::string off;     // "", "body" or "zone"
  std::string begins;  // "", "trigger" or "contact": what both sides hear
};
void PrintTo(const KindChange& change, std::ostream* out) { *out << change.name; }

class KindChanged : public physics_test::PhysicsTest,
                    public ::testing::WithParamInterface<KindChange> {};

TEST_P(KindChanged, EndsTheOldContactAndBeginsOneOfTheNewKind) {
  const KindChange& change = GetParam();
  BoxCollider* zone = nullptr;
  BoxCollider* body = nullptr;
  build([&](Engine&) {
    zone = &box("zone", Vec3(0.0F), Vec3(2.0F));
    zone->setTrigger(change.zoneTrigger);
    log(zone->object());
    // A body that cannot move, so that the two overlap whatever their kinds.
    RigidBody& held = dynamicBox("body", Vec3(0.0F, 1.2F, 0.0F));
    platform::RigidBodyConstraints still;
    still.freezePositionX = still.freezePositionY = still.freezePositionZ = true;
    still.freezeRotationX = still.freezeRotationY = still.freezeRotationZ = true;
    held.setConstraints(still);
    held.setUseGravity(false);
    body = held.object().getComponent<BoxCollider>();
    body->setTrigger(change.bodyTrigger);
    log(held.object());
  });
  const std::string before = change.bodyTrigger || change.zoneTrigger ? "trigger" : "contact";
  run(0.1F);
  ASSERT_THAT(hits, UnorderedElementsAre(before + " zone<body", before + " body<zone"));

  hits.clear();
  body->setTrigger(change.bodyTriggerAfter);
  zone->setTrigger(change.zoneTriggerAfter);
  Collider* off = change.off == "body"   ? static_cast<Collider*>(body)
                  : change.off == "zone" ? zone
                                         : nullptr;
  if (off != nullptr) {
    off->setEnabled(false);
    run(0.1F);
    EXPECT_THAT(hits, IsEmpty()) << "while " << change.off << " is disabled";
    off->setEnabled(true);
  }
  run(0.02F);  // the step after the change (or after the collider is back)
  if (change.begins.empty()) {
    EXPECT_THAT(hits, IsEmpty());
  } else {
    EXPECT_THAT(hits,
                UnorderedElementsAre(change.begins + " zone<body", change.begins + " body<zone"));
  }
  hits.clear();
  run(0.2F);  // the new contact lasts: it does not begin again
  EXPECT_THAT(hits, IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Table, KindChanged,
    ::testing::Values(
        KindChange{"zoneTriggerToSolid", false, true, false, false, "", "contact"},
        KindChange{"zoneSolidToTrigger", false, false, false, true, "", "trigger"},
        KindChange{"bodyTriggerToSolid", true, false, false, false, "", "contact"},
        KindChange{"bodySolidToTrigger", false, false, true, false, "", "trigger"},
        // Still a trigger pair, but not the same one: it begins again.
        KindChange{"bothChangeTriggerSide", true, false, false, true, "", "trigger"},
        KindChange{"bothTriggerToSolid", true, true, false, false, "", "contact"},
        KindChange{"unchanged", false, true, false, true, "", ""},
        KindChange{"changedSideDisabled", false, true, false, false, "zone", "contact"},
        KindChange{"otherSideDisabled", false, true, false, false, "body", "contact"},
        KindChange{"changedWhileOtherDisabled", true, false, false, false, "zone", "contact"}),
    [](const auto& info) { return info.param.name; });

// A cart whose solid part and sensor are on layer 1 drops towards a shelf and a gate on
// layer 2, above the ground on layer 0.
class Layers : public physics_test::PhysicsTest {
 protected:
  void SetUp() override {
    build([&](Engine& e) {
      log(box("ground", Vec3(0.0F, -0.5F, 0.0F), Vec3(10.0F, 1.0F, 10.0F)).object());
      BoxCollider& shelf = box("shelf", Vec3(0.0F, 2.0F, 0.0F), Vec3(4.0F, 0.2F, 4.0F));
      shelf.setLayer(2);
      log(shelf.object());
      BoxCollider& gate = box("gate", Vec3(0.0F, 3.0F, 0.0F), Vec3(4.0F, 0.5F, 4.0F));
      gate.setTrigger(true);
      gate.setLayer(2);
      log(gate.object());
      cart = &levelBody("cart", Vec3(0.0F, 4.0F, 0.0F));
      floor = &box("floor", Vec3(0.0F), Vec3(1.0F), cart);
      floor->setLayer(1);
      auto& sensor = e.createObject("sensor", cart);
      sensor.addComponent<SphereCollider>(0.3F).setTrigger(true);
      sensor.getComponent<SphereCollider>()->setLayer(1);
      log(sensor);
      log(*cart);
    });
  }
  SceneObject* cart = nullptr;
  BoxCollider* floor = nullptr;
};

TEST_F(Layers, KeptApartTheyPassThroughEachOtherAndReportNothing) {
  world.setLayersMeet(1, 2, false);
  EXPECT_FALSE(world.layersMeet(2, 1));
  EXPECT_TRUE(world.layersMeet(1, 1));
  EXPECT_TRUE(world.layersMeet(0, 2));
  run(2.0F);
  EXPECT_NEAR(cart->position().y, 0.5F, 0.02F);  // on the ground, through the shelf
  EXPECT_THAT(hits, UnorderedElementsAre("contact ground<floor", "contact cart<ground"));
}

TEST_F(Layers, MeetingByDefaultTheyCollideAndReport) {
  run(2.0F);
  EXPECT_NEAR(cart->position().y, 2.6F, 0.02F);  // on the shelf
  EXPECT_THAT(
      hits, UnorderedElementsAre("trigger gate<floor", "trigger cart<gate", "trigger gate<sensor",
                                 "trigger sensor<gate", "trigger cart<gate", "contact shelf<floor",
                                 "contact cart<shelf"));
}

TEST_F(Layers, AChangeAtRunTimeAppliesToPairsAlreadyTouching) {
  run(2.0F);
  ASSERT_NEAR(cart->position().y, 2.6F, 0.02F);
  hits.clear();
  world.setLayersMeet(2, 1, false);  // the cart on the shelf drops through it
  run(2.0F);
  EXPECT_NEAR(cart->position().y, 0.5F, 0.02F);
  EXPECT_THAT(hits, UnorderedElementsAre("contact ground<floor", "contact cart<ground"));

  hits.clear();
  floor->setLayer(0);  // layer 0 meets layer 2: lifted into the gate, the cart lands on the shelf
  cart->setPosition(Vec3(0.0F, 3.5F, 0.0F));
  run(2.0F);
  EXPECT_NEAR(cart->position().y, 2.6F, 0.02F);
  EXPECT_THAT(hits, UnorderedElementsAre("trigger gate<floor", "trigger cart<gate",
                                         "contact shelf<floor", "contact cart<shelf"));
}

// A cart body with two box children and a trigger child, above a post under its right box and
// a pad under its sensor.
class Compound : public physics_test::PhysicsTest {
 protected:
  void SetUp() override {
    build([&](Engine& e) {
      log(box("post", Vec3(1.0F, 0.0F, 0.0F), Vec3(1.0F)).object());
      log(box("pad", Vec3(-1.0F, 0.0F, 0.0F), Vec3(0.5F)).object());
      cart = &levelBody("cart", Vec3(0.0F, 2.0F, 0.0F));
      log(*cart);
      log(box("left", Vec3(-1.0F, 0.0F, 0.0F), Vec3(1.0F), cart).object());
      log(box("right", Vec3(1.0F, 0.0F, 0.0F), Vec3(1.0F), cart).object());
      auto& sensor = e.createObject("sensor", cart);
      sensor.setLocalPosition(Vec3(-1.0F, -1.0F, 0.0F));
      sensor.addComponent<SphereCollider>(0.3F).setTrigger(true);
      log(sensor);
    });
  }
  SceneObject* cart = nullptr;
};

TEST_F(Compound, EachChildColliderReportsToItsObjectAndTheBodyObject) {
  run(2.0F);
  EXPECT_NEAR(cart->position().y, 1.0F, 0.02F);  // the right box rests on the post
  EXPECT_NEAR(cart->position().x, 0.0F, 0.01F);
  EXPECT_THAT(hits,
              UnorderedElementsAre("contact right<post", "contact cart<post", "contact post<right",
                                   "trigger sensor<pad", "trigger cart<pad", "trigger pad<sensor"));
}

TEST_F(Compound, ChildrenAddedOrDestroyedAtRunTimeReshapeTheBody) {
  run(2.0F);
  SceneObject& left = *cart->child(0);
  auto& hook = engine.createObject("hook", cart);
  hook.setLocalPosition(Vec3(0.0F, 0.0F, 1.0F));
  auto& hookBox = hook.addComponent<BoxCollider>(Vec3(0.5F));
  engine.destroy(left);
  run(0.02F);
  const Vec3 down(0.0F, -1.0F, 0.0F);
  const auto onHook = world.raycast(Vec3(0.0F, 5.0F, 1.0F), down, 10.0F);
  ASSERT_TRUE(onHook.has_value());
  EXPECT_EQ(onHook->collider, &hookBox);
  EXPECT_NEAR(onHook->point.y, 1.25F, 0.02F);
  const auto whereLeftWas = world.raycast(Vec3(-1.0F, 5.0F, 0.0F), down, 10.0F);
  ASSERT_TRUE(whereLeftWas.has_value());
  EXPECT_EQ(whereLeftWas->collider->object().name(), "pad");
  const auto onRight = world.raycast(Vec3(1.0F, 5.0F, 0.0F), down, 10.0F);
  ASSERT_TRUE(onRight.has_value());
  EXPECT_EQ(onRight->collider->object().name(), "right");
  run(1.0F);
  EXPECT_NEAR(cart->position().y, 1.0F, 0.02F);
}

TEST_F(Events, KinematicBodyReportsTriggersButNoContactWithStatics) {
  RigidBody* mover = nullptr;
  build([&](Engine&) {
    log(box("wall", Vec3(3.0F, 5.0F, 0.0F), Vec3(1.0F)).object());
    BoxCollider& zone = box("zone", Vec3(-3.0F, 5.0F, 0.0F), Vec3(1.0F));
    zone.setTrigger(true);
    log(zone.object());
    mover = &dynamicBox("mover", Vec3(0.0F, 5.0F, 0.0F));
    mover->setKinematic(true);
    log(mover->object());
  });
  run(0.2F);
  mover->object().setPosition(Vec3(3.0F, 5.0F, 0.0F));
  run(0.2F);
  EXPECT_THAT(hits, IsEmpty());
  EXPECT_EQ(mover->object().position(), Vec3(3.0F, 5.0F, 0.0F));

  mover->object().setPosition(Vec3(-3.0F, 5.0F, 0.0F));
  run(0.2F);
  EXPECT_THAT(hits, UnorderedElementsAre("trigger zone<mover", "trigger mover<zone"));
}

// Destroys the other collider's object, or only deactivates it when `deactivate`.
class Breaker : public platform::Component {
 public:
  explicit Breaker(bool deactivate) : deactivate_(deactivate) {}
  void onCollisionEnter(Collider& other) override {
    if (deactivate_) {
      other.object().setActive(false);
    } else {
      engine().destroy(other.object());
      engine().destroy(object());
    }
  }

 private:
  bool deactivate_;
};

TEST_F(Events, HandlersMayDestroyOrDeactivateParticipants) {
  SceneObject* hanger = nullptr;
  build([&](Engine& e) {
    box("ground", Vec3(0.0F, -0.5F, 0.0F), Vec3(20.0F, 1.0F, 20.0F))
        .object()
        .addComponent<Breaker>(true);
    // Two bodies that fall on each other; each destroys the other and itself.
    for (const char* name : {"upper", "lower"}) {
      RigidBody& body = dynamicBox(name, Vec3(5.0F, name[0] == 'u' ? 3.0F : 1.5F, 0.0F));
      body.setUseGravity(name[0] == 'u');
      body.object().addComponent<Breaker>(false);
      log(body.object());
    }
    // A body whose child collider lands on the ground, which deactivates that child.
    hanger = &e.createObject("hanger");
    hanger->setLocalPosition(Vec3(-5.0F, 2.0F, 0.0F));
    hanger->addComponent<RigidBody>();
    log(box("foot", Vec3(0.0F), Vec3(1.0F), hanger).object());
  });
  run(1.0F);
  EXPECT_EQ(engine.findObject("upper"), nullptr);
  EXPECT_EQ(engine.findObject("lower"), nullptr);
  // Each of the pair saw the other once; the deactivated foot heard nothing and fell through.
  EXPECT_THAT(hits, UnorderedElementsAre("contact upper<lower", "contact lower<upper"));
  EXPECT_FALSE(hanger->child(0)->activeInHierarchy());
  EXPECT_LT(hanger->position().y, 0.0F);
  run(0.5F);
}

}  // namespace
