/*
 * Exercises what happens when the car touches things, in the fully opened game scene. Tests hand
 * colliders of pickups and obstacles to the car's Coin component, which collects, cuts or crashes;
 * after a crash Carpma leads on to the break-up, the panel with its countdown, and the repair or
 * the results. Mostly the contacts are called directly on objects far from the road, while one
 * test lets the car drive into an obstacle. Timed steps are pinned down by checks shortly before
 * and shortly after the expected moment, so the lengths passed to seconds() add up along a test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "contact/carpma.h"
#include "contact/coin.h"
#include "controls/mobile_input.h"
#include "endrun/yandin.h"
#include "platform/anim/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/graphics/material.h"
#include "platform/graphics/particle_system.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/ui/widgets.h"
#include "session/saved_keys.h"
#include "session/tuning.h"
#include "tests/run/game_fixture.h"

namespace {

using platform::SceneObject;
using platform::Vec3;
using testing_support::GameFixture;

// Far to the side of the road, so the fixture's pickups and obstacles touch nothing by
// themselves; tests hand their colliders to the contact handler.
constexpr float kAside = 40.0F;

class ContactTest : public GameFixture {
 protected:
  ContactTest() {
    // Stored before a test opens the game. A test that needs other balances overwrites these
    // afterwards.
    prefs().setInt(keys::kFirstRunDue, 0);
    // Balances present: not a first launch, whose set-up would zero the repair kits.
    prefs().setInt(keys::kCoins, 0);
    prefs().setInt(keys::kPalms, 0);
    prefs().setInt(keys::kRepairKits, 0);
  }

  Coin& contact() { return *object("car").getComponent<Coin>(); }
  // Looked up on every call instead of being kept, because a new load of the scene brings a new
  // component.
  Carpma& crash() { return *Carpma::instans(engine()); }
  platform::AudioSource& source(const char* name) {
    return *object(name).getComponent<platform::AudioSource>();
  }
  std::string text(const char* name) {
    return object(name).getComponent<platform::Label>()->text();
  }
  // The car's parts let obstacles pass by turning their colliders into triggers, so solid means
  // not a trigger.
  bool solid(const char* name) {
    return !object(name).getComponent<platform::Collider>()->isTrigger();
  }
  bool swipesEnabled() { return object("direc").getComponent<MobileInput>()->enabled(); }

  // A pickup tagged `tag` with a trigger volume, under `parent`.
  platform::Collider& pickup(const std::string& tag, Vec3 at, SceneObject* parent = nullptr) {
    SceneObject& item = engine().createObject(tag + "Pickup", parent);
    item.setTag(tag);
    item.setPosition(at);
    auto& volume = item.addComponent<platform::SphereCollider>(0.3F);
    volume.setTrigger(true);
    return volume;
  }

  // An obstacle as the track pools them: its tagged solid collider below the root, and the
  // palm marker at child index 1.
  platform::Collider& obstacle(Vec3 at) {
    SceneObject& root = engine().createObject("testObstacle");
    root.setPosition(at);
    // The order of creation matters: the block becomes child 0 and the palm spot child 1, the
    // index at which the cut effect's place is looked up.
    SceneObject& block = engine().createObject("testBlock", &root);
    block.setTag("engel");
    block.setLocalPosition({0.0F, 0.4F, 0.0F});
    auto& collider = block.addComponent<platform::BoxCollider>(Vec3{0.6F, 0.8F, 0.6F});
    engine().createObject("testPalmSpot", &root).setLocalPosition({0.0F, 1.0F, 0.0F});
    return collider;
  }

  // Opens the game and starts a run that has been driving for `driven` seconds.
  void startRun(float driven = 2.0F) {
    openGame();
    run().tapToplay();
    seconds(driven);
  }
};

TEST_F(ContactTest, CoinsAlternateTheirEffectSlotsAndReturnToTheirPools) {
  openGame();
  Coin& coin = contact();
  struct Lane {
    const char* tag;
    SceneObject* pool;
    SceneObject* effects;
    // Points at the component's own field, so the loop below reads the slot as it stands after
    // each coin.
    std::uint8_t* slot;
  };
  const Lane lanes[] = {{"coin1", coin.poolC1, coin.part1, &coin.sayac1},
                        {"coin2", coin.poolC2, coin.part2, &coin.sayac2},
                        {"coin3", coin.poolC3, coin.part3, &coin.sayac3}};
  SceneObject& segment = engine().createObject("testSegment");
  // Taken as a baseline, so that only the sounds of this test's coins are counted.
  const int shotsBefore = source("mp2").oneShotCount();
  int taken = 0;
  for (const Lane& lane : lanes) {
    ASSERT_NE(lane.pool, nullptr) << lane.tag;
    // The slot flips before it is used: from 0 the first coin takes effect child 1, the second
    // child 0 and the third child 1 again. Each kind of coin has a slot of its own, so the
    // sequence starts afresh for every lane.
    const std::uint8_t expectedSlots[] = {1, 0, 1};
    for (int i = 0; i < 3; ++i) {
      const Vec3 at{kAside, 0.5F, 20.0F + 3.0F * static_cast<float>(i)};
      platform::Collider& item = pickup(lane.tag, at, &segment);
      coin.onTriggerEnter(item);
      // A second volume of the car reporting the same coin in that step changes nothing.
      coin.onTriggerEnter(item);
      ++taken;

      EXPECT_EQ(*lane.slot, expectedSlots[i]) << lane.tag << " coin " << i;
      SceneObject* effect = lane.effects->child(*lane.slot);
      EXPECT_TRUE(effect->activeSelf());
      EXPECT_TRUE(effect->getComponent<platform::ParticleSystem>()->isPlaying());
      EXPECT_EQ(effect->position(), at);
      // A taken coin moves from its road segment to the end of its pool, with its local position
      // cleared. It stays active there and is not hidden, unlike a taken magnet or jump pickup.
      EXPECT_EQ(item.object().parent(), lane.pool);
      EXPECT_EQ(lane.pool->child(lane.pool->childCount() - 1), &item.object()) << "last child";
      EXPECT_EQ(item.object().localPosition(), Vec3(0.0F));
      EXPECT_TRUE(item.object().activeSelf());
      EXPECT_EQ(coin.coin, &item.object());
    }
  }
  // Nine coins went in and eighteen contacts were reported; the total, the label and the sounds
  // must all agree on nine.
  EXPECT_EQ(Coin::toplananCoin(engine()), taken);
  EXPECT_EQ(text("toplanancTxt"), std::to_string(taken));
  EXPECT_EQ(source("mp2").oneShotCount() - shotsBefore, taken);
  EXPECT_EQ(source("mp2").lastOneShotName(), "coinM");
  EXPECT_EQ(Coin::toplananPalm(engine()), 0);
}

TEST_F(ContactTest, TheRunsCountsAndTheKitsStopAtTheirLimit) {
  constexpr int kMax = std::numeric_limits<int>::max();
  openGame();
  // With the front cutters on, the obstacle below is cut and counted as a palm instead of being
  // left standing.
  Coin::kiricilar(engine()) = true;
  Coin::toplananCoin(engine()) = kMax;
  Coin::toplananPalm(engine()) = kMax;
  SceneObject& segment = engine().createObject("testSegment");
  contact().onTriggerEnter(pickup("coin1", {kAside, 0.5F, 20.0F}, &segment));
  contact().onTriggerEnter(obstacle({kAside, 0.0F, 50.0F}));
  // One more than the largest int would overflow, which is undefined for signed numbers, so the
  // counts stay at the limit and the labels show it unchanged.
  EXPECT_EQ(Coin::toplananCoin(engine()), kMax);
  EXPECT_EQ(Coin::toplananPalm(engine()), kMax);
  EXPECT_EQ(text("toplanancTxt"), std::to_string(kMax));
  EXPECT_EQ(text("toplananpTxt"), std::to_string(kMax));
  Coin::kiricilar(engine()) = false;

  prefs().setInt(keys::kRepairKits, kMax);
  crash().odulAl();
  EXPECT_EQ(prefs().getInt(keys::kRepairKits), kMax) << "a video's kit on a full count";
}

TEST_F(ContactTest, ASecondMagnetDoesNotExtendTheFirst) {
  openGame();
  SceneObject& magnet = object("miknatisCollider");
  platform::Collider& first = pickup("miknatis", {kAside, 0.5F, 30.0F});
  platform::Collider& second = pickup("miknatis", {kAside, 0.5F, 60.0F});

  contact().onTriggerEnter(first);
  EXPECT_TRUE(magnet.activeSelf());
  EXPECT_FALSE(first.object().activeSelf());
  EXPECT_EQ(source("mp4").lastOneShotName(), "mikM");
  EXPECT_TRUE(object("miknatisPart").activeSelf());
  EXPECT_EQ(object("miknatisPart").position(), first.object().position());

  seconds(5.0F);
  // The second magnet moves the effect to its own place but leaves the timer alone. Had it started
  // the 10 s again, the magnet would last until 15 s and the check at 10.1 s would fail.
  contact().onTriggerEnter(second);
  EXPECT_EQ(object("miknatisPart").position(), second.object().position());
  seconds(4.9F);  // 9.9 s after the first
  EXPECT_TRUE(magnet.activeSelf());
  seconds(0.2F);  // 10.1 s
  EXPECT_FALSE(magnet.activeSelf()) << "the first magnet's time ends it";
  // By now the second magnet's own 10 s would be over as well; its pickup must not have switched
  // the magnet on again in between.
  seconds(5.0F);  // 15.1 s
  EXPECT_FALSE(magnet.activeSelf());
}

TEST_F(ContactTest, AJumpPickupIsTakenOnlyWhileNoBoostRuns) {
  startRun();
  platform::Collider& jump = pickup("jumping", {kAside, 0.5F, 40.0F});
  const int shots = source("mp6").oneShotCount();

  // The flag alone stands for a running boost. The same pickup is offered again once it is
  // cleared, which shows that the refusal neither used it up nor hid it.
  Coin::jumping(engine()) = true;
  contact().onTriggerEnter(jump);
  EXPECT_TRUE(jump.object().activeSelf()) << "left where it is";
  EXPECT_EQ(source("mp6").oneShotCount(), shots) << "no sound";

  Coin::jumping(engine()) = false;
  contact().onTriggerEnter(jump);
  EXPECT_FALSE(jump.object().activeSelf());
  EXPECT_TRUE(Coin::jumping(engine()));
  EXPECT_EQ(source("mp6").lastOneShotName(), "jumM");
  EXPECT_TRUE(run().durum) << "the boost's push started";
  // The two waits bracket the boost's length between 3.9 s and 4.1 s after the pickup.
  seconds(3.9F);
  EXPECT_TRUE(Coin::jumping(engine()));
  seconds(0.2F);
  EXPECT_FALSE(Coin::jumping(engine())) << "the boost's end frees the next jump";
}

TEST_F(ContactTest, AnObstacleIsCutByEitherCutterPairButAlwaysCrashesOnSolidContact) {
  struct Case {
    bool front;
    bool side;
  };
  // The game is opened again for each case, so the palm count, its label and the broken car of the
  // case before do not carry over.
  for (const Case c : {Case{false, false}, Case{true, false}, Case{false, true}}) {
    SCOPED_TRACE(testing::Message() << "front " << c.front << " side " << c.side);
    openGame();
    Coin::kiricilar(engine()) = c.front;
    Coin::sidekir(engine()) = c.side;
    const bool cuts = c.front || c.side;
    platform::Collider& block = obstacle({kAside, 0.0F, 50.0F});
    SceneObject& root = *block.object().parent();

    contact().onTriggerEnter(block);
    // Reported twice, yet the cut must count a single palm; without cutters neither report may
    // change anything.
    contact().onTriggerEnter(block);  // another volume of the car, same step
    EXPECT_EQ(root.activeSelf(), !cuts);
    EXPECT_EQ(Coin::toplananPalm(engine()), cuts ? 1 : 0);
    EXPECT_EQ(text("toplananpTxt"), cuts ? "1" : "0");
    EXPECT_TRUE(object("car").activeSelf()) << "a trigger contact never crashes";
    if (cuts) {
      EXPECT_EQ(contact().coin, &root);
      EXPECT_EQ(source("mp2").lastOneShotName(), "palmM");
      SceneObject* effect = object("palmiyePart").child(1);
      EXPECT_TRUE(effect->activeSelf());
      // The effect appears at the obstacle's palm spot, child 1 of its root, shifted by the
      // component's res offset. The root is already inactive here, but its position can still be
      // read.
      EXPECT_EQ(effect->position(), root.child(1)->position() + contact().res);
    }

    // A fresh obstacle is needed because the first may have been cut. The cutter flags are still
    // set, so in two of the cases this shows that they do not protect against a solid contact.
    contact().onCollisionEnter(obstacle({kAside, 0.0F, 70.0F}));
    EXPECT_FALSE(object("car").activeSelf()) << "the solid contact crashes";
    EXPECT_TRUE(object("sagA").activeSelf());
  }
}

TEST_F(ContactTest, DrivingIntoAnObstacleInASectionsLaneCrashesUnlessCuttersCutItFirst) {
  for (const bool cutters : {false, true}) {
    SCOPED_TRACE(testing::Message() << "cutters " << cutters);
    startRun(1.0F);
    Coin::sidekir(engine()) = cutters;
    const Vec3 carAt = object("car").position();
    // Placed 8 units ahead and 0.9 to the side, so that the car meets it by driving. No contact
    // method is called here, and the physics has to report the touch.
    platform::Collider& block = obstacle({0.9F, 0.0F, carAt.z + 8.0F});
    SceneObject& root = *block.object().parent();

    const float spent =
        until([&] { return !object("car").activeSelf() || !root.activeSelf(); }, 5.0F);
    ASSERT_LT(spent, 5.0F) << "the car never reached the obstacle";
    EXPECT_EQ(object("car").activeSelf(), cutters);
    EXPECT_EQ(root.activeSelf(), !cutters);
    EXPECT_EQ(Coin::toplananPalm(engine()), cutters ? 1 : 0);
    if (cutters) {
      // The car must really get past and not merely survive the first touch: a second later it has
      // to be more than 2 units beyond the obstacle.
      seconds(1.0F);
      EXPECT_GT(object("car").position().z, root.position().z + 2.0F) << "drove on";
    }
  }
}

TEST_F(ContactTest, ACrashBreaksTheCarAndARepairDrivesOnAndThenTurnsSolid) {
  prefs().setInt(keys::kRepairKits, 1);
  startRun();
  // Read before the crash, since the repaired car is black while obstacles pass through it and
  // must get this very colour back at the end.
  const platform::Colour paint = crash().aracSilindir->colour();
  // Starts a magnet, so that there is one running for the crash to end.
  contact().onTriggerEnter(pickup("miknatis", {kAside, 0.5F, 30.0F}));
  // Both positions are taken before the contact, because the broken copies must appear exactly
  // where the whole parts were.
  const Vec3 carAt = object("car").position();
  const Vec3 rightAt = object("aracSag").position();

  contact().onCollisionEnter(obstacle({kAside, 0.0F, 50.0F}));
  EXPECT_FALSE(object("car").activeSelf());
  EXPECT_TRUE(object("sagA").activeSelf());
  EXPECT_TRUE(object("solA").activeSelf());
  EXPECT_EQ(object("carClon").position(), carAt);
  EXPECT_EQ(object("sagA").position(), rightAt);
  EXPECT_FALSE(object("miknatisCollider").activeSelf()) << "the running magnet ends";
  EXPECT_FALSE(swipesEnabled());
  EXPECT_TRUE(source("mp1").mute());
  EXPECT_TRUE(source("mp3").mute());
  EXPECT_EQ(source("mp2").lastOneShotName(), "engelM");
  EXPECT_FALSE(object("aracSag").getComponent<platform::Animator>()->enabled());

  // The panel opens between 1.25 s and 1.35 s after the crash; by then the loose part is already
  // more than 0.3 units from its place.
  seconds(1.25F);
  EXPECT_GT(glm::distance(object("sagPA0").position(), object("sagClon0").position()), 0.3F)
      << "the section fell apart";
  EXPECT_FALSE(active("yandinPanel"));
  seconds(0.1F);  // 1.35 s
  EXPECT_TRUE(active("yandinPanel"));
  EXPECT_FALSE(active("oyuniciMenu"));
  seconds(1.0F);  // the countdown runs

  // From here the times in the comments count from the button: reassembly starts at about 1.1 s,
  // the car returns at about 4.6 s and turns solid again at about 8.1 s.
  crash().rpBtn();
  EXPECT_FALSE(Yandin::a(engine()));
  EXPECT_FALSE(active("yandinPanel"));
  EXPECT_EQ(prefs().getInt(keys::kRepairKits), 1) << "spent when the reassembly starts";
  seconds(1.05F);
  EXPECT_FALSE(crash().durum);
  seconds(0.1F);  // 1.15 s after the button
  EXPECT_TRUE(crash().durum);
  EXPECT_EQ(prefs().getInt(keys::kRepairKits), 0);
  EXPECT_EQ(text("oyunicirp"), "0");
  EXPECT_EQ(source("mp5").lastOneShotName(), "repairM");
  EXPECT_EQ(crash().aracSilindir->colour(), platform::Colour::black());
  for (const char* part : {"car", "aracSag", "aracSol"}) {
    EXPECT_FALSE(solid(part)) << part;
  }
  // While it is kinematic, gravity and collisions do not move the part, so the reassembly alone
  // decides its path home.
  EXPECT_TRUE(object("sagPA0").getComponent<platform::RigidBody>()->isKinematic());
  const float gapBefore = glm::distance(object("sagPA0").position(), object("sagClon0").position());

  seconds(3.4F);  // 4.55 s
  EXPECT_FALSE(object("car").activeSelf());
  const float gapAfter = glm::distance(object("sagPA0").position(), object("sagClon0").position());
  // The part must have come at least 2 units nearer, or be within 0.01 of its place if it had not
  // fallen that far. A gap of 3.0 has to shrink below 1.0, and a gap of 1.5 below 0.01.
  EXPECT_LT(gapAfter, std::max(gapBefore - 2.0F, 0.01F)) << "the part went home";
  seconds(0.1F);  // 4.65 s
  EXPECT_TRUE(object("car").activeSelf());
  EXPECT_FALSE(object("sagA").activeSelf());
  EXPECT_TRUE(swipesEnabled());
  EXPECT_FALSE(source("mp1").mute());
  EXPECT_TRUE(TopluScr::oyunBasladi(engine()));
  EXPECT_TRUE(active("oyuniciMenu"));
  EXPECT_EQ(object("aracSag").localPosition(), crash().a);
  EXPECT_FALSE(object("sagPA0").getComponent<platform::RigidBody>()->isKinematic());
  // The car drives again about 3.5 s before its parts turn solid, so it can leave the obstacle
  // that broke it without crashing a second time.
  EXPECT_FALSE(solid("car")) << "still passing through";

  seconds(3.4F);  // 8.05 s
  EXPECT_FALSE(solid("aracSol"));
  seconds(0.1F);  // 8.15 s
  for (const char* part : {"car", "aracSag", "aracSol"}) {
    EXPECT_TRUE(solid(part)) << part;
  }
  EXPECT_EQ(crash().aracSilindir->colour(), paint);
}

// Broken while rising from a jump, the car drives on from the road, at rest, and its floor
// holds it on the road while its body lets obstacles pass, even when it slams down on it.
TEST_F(ContactTest, ACarBrokenInTheAirDrivesOnFromTheRoadAndStaysOnIt) {
  prefs().setInt(keys::kRepairKits, 1);
  startRun();
  SceneObject& car = object("car");
  auto& body = *car.getComponent<platform::RigidBody>();
  // The height at which the car rides on its wheels, taken while it is driving normally. It is
  // compared with the height to which it settles after the repair.
  const float rideY = car.position().y;
  car.setPosition(car.position() + Vec3(0.0F, 2.5F, 0.0F));
  body.setVelocity(body.velocity() + Vec3(0.0F, 6.0F, 0.0F));
  frames(3);
  // Makes sure that the car is still climbing when it breaks: it was lifted by 2.5 and must be
  // higher than that three frames later.
  ASSERT_GT(car.position().y, rideY + 2.5F);
  contact().onCollisionEnter(obstacle({kAside, 0.0F, 50.0F}));
  seconds(2.5F);
  crash().rpBtn();
  ASSERT_LT(until([&] { return car.activeSelf(); }, 5.0F), 5.0F);
  // The car is put back at its starting height and not at the height where it broke, and without
  // the upward speed it had then; it settles to rideY afterwards.
  EXPECT_NEAR(car.position().y, tuning::kCarStart.y, 1e-4F);
  EXPECT_EQ(body.velocity(), Vec3(0.0F));
  EXPECT_EQ(body.angularVelocity(), Vec3(0.0F));
  ASSERT_FALSE(solid("car")) << "passing through";

  // Carried through both loops, so a dip below the road in any frame is caught, even if the car
  // has come up again by the end.
  float lowest = car.position().y;
  for (int frame = 0; frame < 60; ++frame) {
    frames(1);
    lowest = std::min(lowest, car.position().y);
  }
  EXPECT_NEAR(car.position().y, rideY, 0.05F) << "settled on its wheels";
  // A second and harder landing: 2 units up and thrown down at 15 units a second while the body is
  // still a trigger, so that only the floor can stop it.
  car.setPosition(car.position() + Vec3(0.0F, 2.0F, 0.0F));
  body.setVelocity(Vec3(0.0F, -15.0F, 0.0F));
  for (int frame = 0; frame < 90; ++frame) {
    frames(1);
    lowest = std::min(lowest, car.position().y);
  }
  // The 150 frames must fit within the time of passing through; otherwise the solid body might
  // have held the car up and the check below would prove nothing.
  ASSERT_FALSE(solid("car")) << "still passing through";
  EXPECT_GT(lowest, 0.0F) << "the car's centre never went below the road";
}

TEST_F(ContactTest, WithoutARepairKitTheNoticeShowsAndTheCountdownGoesOn) {
  prefs().setInt(keys::kRepairKits, 0);
  startRun();
  contact().onCollisionEnter(obstacle({kAside, 0.0F, 50.0F}));
  // The panel opens about 1.3 s after the crash and the countdown starts 0.9 s later, so at 2.5 s
  // it has been running for about 0.3 s.
  seconds(2.5F);
  ASSERT_TRUE(Yandin::a(engine()));

  crash().rpBtn();
  EXPECT_TRUE(active("yetrp"));
  EXPECT_FALSE(active("rpeir"));
  EXPECT_EQ(prefs().getInt(keys::kRepairKits), 0);
  // With no kit to spend the button only shows the notice: the count is not paused, and the panel
  // stays open as it runs on.
  EXPECT_TRUE(Yandin::a(engine()));
  seconds(1.0F);
  EXPECT_TRUE(active("yandinPanel"));
  EXPECT_FALSE(crash().durum);
}

TEST_F(ContactTest, TheVideoContinueIsOfferedOncePerRun) {
  prefs().setInt(keys::kRepairKits, 3);
  startRun();
  contact().onCollisionEnter(obstacle({kAside, 0.0F, 50.0F}));
  seconds(2.5F);
  EXPECT_TRUE(active("rpbtn"));
  EXPECT_TRUE(active("rekbtn"));
  EXPECT_FALSE(active("rp2btn"));

  crash().rekBtn();  // no video is ready: the countdown runs on
  EXPECT_FALSE(active("loadPanel"));
  EXPECT_TRUE(Yandin::a(engine()));

  // Clearing the flag by hand does what a showing video would do; kapatildi must set it again.
  Yandin::a(engine()) = false;  // a video showing pauses the count
  crash().kapatildi();
  EXPECT_TRUE(Yandin::a(engine()));

  crash().odulAl();
  // Three kits are stored both here and after the reassembly has spent one, so the video's kit and
  // the spent one cancel out and the player's own stay as they were.
  EXPECT_EQ(prefs().getInt(keys::kRepairKits), 3) << "the video's kit is paid as it is spent";
  EXPECT_EQ(prefs().getInt(keys::kVideoContinueUsed), 1);
  EXPECT_FALSE(active("yandinPanel"));
  seconds(1.2F);
  EXPECT_TRUE(crash().durum);
  EXPECT_EQ(prefs().getInt(keys::kRepairKits), 3) << "the video's kit is the one spent";
  EXPECT_EQ(text("oyunicirp"), "3");
  // With the 1.2 s before it this makes 9.2 s from the reward, past the 8.1 s or so at which the
  // car turns solid, so the next crash meets a fully repaired car.
  seconds(8.0F);  // driving again, solid again

  contact().onCollisionEnter(obstacle({kAside, 0.0F, 80.0F}));
  seconds(2.5F);
  EXPECT_TRUE(active("yandinPanel"));
  // The video has been used in this run, so the second crash shows the single button rp2btn in
  // place of the pair.
  EXPECT_FALSE(active("rpbtn"));
  EXPECT_FALSE(active("rekbtn"));
  EXPECT_TRUE(active("rp2btn"));
}

TEST_F(ContactTest, TheCountdownShowsFourToZeroThenOpensTheResults) {
  startRun();
  contact().onCollisionEnter(obstacle({kAside, 0.0F, 50.0F}));
  const float panelAfter = until([&] { return active("yandinPanel"); }, 2.0F);
  ASSERT_NEAR(panelAfter, 1.3F, 0.05F);
  EXPECT_FALSE(active("panelAc")) << "the continues wait for the countdown";

  const std::string scoreAtPanel = text("score");
  // Measured from the opening of the panel. The score keeps counting during this wait of 0.9 s,
  // which is why it is read again when the countdown starts.
  const float started = until([this] { return Yandin::a(engine()); }, 1.5F);
  EXPECT_NEAR(started, 0.9F, 0.05F);
  EXPECT_NE(text("score"), scoreAtPanel) << "the score counted until the countdown began";
  EXPECT_FALSE(TopluScr::oyunBasladi(engine()));
  EXPECT_TRUE(active("panelAc"));
  const std::string scoreAtCountdown = text("score");

  std::vector<std::string> shown;
  float counted = 0.0F;
  // The limit of 6 s ends the loop if the results never open; the list and the time are then wrong
  // and the test fails instead of hanging.
  while (!active("yandiPanel") && counted < 6.0F) {
    frames(1);
    counted += kFrame;
    // A text is recorded only when it differs from the one before, so the list holds the numbers
    // in the order shown and not one entry for each frame.
    if (shown.empty() || shown.back() != text("timee")) {
      shown.push_back(text("timee"));
    }
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"4", "3", "2", "1", "0"}));
  // Five numbers of one second each follow the 0.9 s wait, which gives 5.9 s.
  EXPECT_NEAR(started + counted, 5.9F, 0.05F) << "after the panel opened";
  EXPECT_FALSE(active("yandinPanel"));
  EXPECT_FALSE(active("panelAc"));
  EXPECT_FALSE(Yandin::a(engine()));
  EXPECT_EQ(text("score"), scoreAtCountdown) << "the score stopped with the countdown";
}

TEST_F(ContactTest, ARefusedVideoResumesTheCountWhereItPaused) {
  startRun();
  contact().onCollisionEnter(obstacle({kAside, 0.0F, 50.0F}));
  until([this] { return Yandin::a(engine()); }, 3.0F);
  seconds(2.0F);
  // Two of the five seconds have gone. The 3 s that pass while the flag is cleared must not count,
  // so 3 s are still left when kapatildi resumes the countdown.
  Yandin::a(engine()) = false;  // the video is showing
  seconds(3.0F);
  crash().kapatildi();
  EXPECT_NEAR(Yandin::s(engine()), 3.0F, 0.05F);
  EXPECT_FALSE(active("yandiPanel"));
  // 2.9 s leave 0.1 s to go and the next 0.2 s pass the end, so the results open about 3 s after
  // the resumption.
  seconds(2.9F);
  EXPECT_FALSE(active("yandiPanel"));
  seconds(0.2F);
  EXPECT_TRUE(active("yandiPanel"));
}

TEST_F(ContactTest, EachLoadOfTheSceneHasItsOwnCrashComponent) {
  openGame();
  // Used only before the second load, which replaces the component. The new one is not compared
  // with this address, since a new object could be given the same one.
  Carpma* first = Carpma::instans(engine()).get();
  EXPECT_EQ(first, engine().findComponent<Carpma>());
  openGame();
  EXPECT_NE(Carpma::instans(engine()).get(), nullptr);
  EXPECT_EQ(Carpma::instans(engine()).get(), engine().findComponent<Carpma>());
  EXPECT_EQ(Coin::toplananCoin(engine()), 0);
}

}  // namespace
