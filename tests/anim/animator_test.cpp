/*
 * Drives keyframe clips through a real engine, tick by tick, and checks the poses they leave on
 * scene objects. The fixture builds a root, panel and door, puts one player on the panel and gives
 * it three clips. A test calls play, which writes the clip's first pose at once, then ticks the
 * engine so that the player's time moves on and its tracks are sampled again. Two tests build
 * their own engine, since they look at what happens while a scene opens and after a player is
 * destroyed.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "platform/anim/animation_system.h"
#include "platform/anim/animator.h"
#include "platform/engine.h"
#include "platform/fadeable.h"

namespace {

using platform::AnimatedProperty;
using platform::AnimationClip;
using platform::AnimationSystem;
using platform::Animator;
using platform::Ease;
using platform::Engine;
using platform::Key;
using platform::SceneObject;
using platform::WrapMode;

constexpr float kFrame = 1.0F / 60;

platform::EngineConfig quiet() {
  platform::EngineConfig config;
  // Turns off the echo only: lines are still kept in the engine's log, which the unknown-clip test
  // counts.
  config.echoLog = false;
  return config;
}

// Ticks frames of kFrame for about `seconds`.
void run(Engine& engine, float seconds) {
  // Rounded, because the quotient of two floats can land just under a whole number: 0.1 s must
  // give 6 frames, and truncation could drop one.
  const long frames = std::lround(seconds / kFrame);
  for (long i = 0; i < frames; ++i) {
    engine.tick(kFrame);
  }
}

// Something with an alpha, as a UI element has.
class FadeProbe : public platform::Component, public platform::Fadeable {
 public:
  [[nodiscard]] float alpha() const override { return alpha_; }
  void setAlpha(float alpha) override { alpha_ = alpha; }

 private:
  float alpha_ = 1.0F;
};

// A sliding door under a panel: "open" moves the door's local x from 0 to 0.9 in 0.25 s,
// "close" brings it back to 0; "spin" loops a 1 s ramp on the panel's own x.
class AnimatorTest : public testing::Test {
 protected:
  AnimatorTest() : engine_(quiet()) {
    engine_.addSubsystem<AnimationSystem>();
    engine_.openScene("t", [&](Engine& e) {
      root_ = &e.createObject("root");
      panel_ = &e.createObject("panel", root_);
      door_ = &e.createObject("door", panel_);
      // Non-zero y and z let a test notice a track on x that overwrites the other axes.
      door_->setLocalPosition({0.0F, 2.0F, 3.0F});
      player_ = &panel_->addComponent<Animator>();
    });
    auto open = std::make_shared<AnimationClip>("open");
    open->addTrack("door", AnimatedProperty::kLocalPositionX, {{0.0F, 0.0F}, {0.25F, 0.9F}});
    auto close = std::make_shared<AnimationClip>("close");
    close->addTrack("door", AnimatedProperty::kLocalPositionX, {{0.0F, 0.9F}, {0.25F, 0.0F}});
    auto spin = std::make_shared<AnimationClip>("spin", WrapMode::kLoop);
    // An empty path targets the player's own object; "door" is looked up below it.
    spin->addTrack("", AnimatedProperty::kLocalPositionX, {{0.0F, 0.0F}, {1.0F, 1.0F}});
    player_->addClip(open);
    player_->addClip(close);
    player_->addClip(spin);
  }

  [[nodiscard]] float doorX() const { return door_->localPosition().x; }

  Engine engine_;
  SceneObject* root_ = nullptr;
  SceneObject* panel_ = nullptr;
  SceneObject* door_ = nullptr;
  Animator* player_ = nullptr;
};

TEST(SampleKeys, InterpolatesBetweenKeysAndHoldsTheEnds) {
  const std::vector<Key> keys{{1.0F, 10.0F}, {2.0F, 20.0F, Ease::kInOut}, {3.0F, 40.0F}};
  struct Case {
    float time;
    float expected;
  };
  // Only 2.25 tells the eased segment from a straight line. A quarter of the way in, 3(0.25)² -
  // 2(0.25)³ = 0.15625, so the value is 20 + 20 × 0.15625 = 23.125, while the midpoint 2.5 gives
  // 30 either way. The ease belongs to the key that starts the segment.
  for (const Case c : {Case{0.0F, 10.0F}, Case{1.0F, 10.0F}, Case{1.5F, 15.0F},
                       Case{2.25F, 20.0F + 20.0F * 0.15625F}, Case{2.5F, 30.0F}, Case{3.0F, 40.0F},
                       Case{9.0F, 40.0F}}) {
    EXPECT_FLOAT_EQ(platform::sampleKeys(keys, c.time), c.expected) << "at " << c.time;
  }
}

TEST_F(AnimatorTest, OnceClipEndsExactlyOnItsLastKeyAndTouchesOnlyItsAxis) {
  player_->play("open");
  run(engine_, 0.1F);
  EXPECT_GT(doorX(), 0.0F);
  EXPECT_LT(doorX(), 0.9F);
  // Together with the first 6 frames this makes 24, or 0.4 s, well past the 0.25 s clip. The
  // surplus must not carry the door beyond 0.9 or the time beyond 0.25, hence the exact
  // comparisons.
  run(engine_, 0.3F);
  EXPECT_EQ(doorX(), 0.9F);
  EXPECT_FALSE(player_->isPlaying());
  EXPECT_EQ(player_->currentClipName(), "open");
  EXPECT_EQ(player_->time(), 0.25F);

  player_->play("close");
  run(engine_, 0.4F);
  EXPECT_EQ(doorX(), 0.0F);  // exactly, not a float residue
  EXPECT_EQ(door_->localPosition().y, 2.0F);
  EXPECT_EQ(door_->localPosition().z, 3.0F);
}

TEST_F(AnimatorTest, PlayRestartsFromTimeZeroAndWritesThatPoseAtOnce) {
  player_->play("open");
  run(engine_, 0.1F);
  ASSERT_GT(doorX(), 0.0F);

  player_->play("open");
  EXPECT_EQ(player_->time(), 0.0F);
  EXPECT_EQ(doorX(), 0.0F) << "play samples time 0 at once";
  engine_.tick(kFrame);
  EXPECT_FLOAT_EQ(player_->time(), kFrame) << "the same frame's animate advances it";

  player_->play("close");
  EXPECT_TRUE(player_->isPlaying("close"));
  EXPECT_FALSE(player_->isPlaying("open"));
  // No tick has run since play, so 0.9 is the first key of "close" written by play itself.
  EXPECT_EQ(doorX(), 0.9F);
}

TEST_F(AnimatorTest, LoopWrapsAroundAndKeepsPlaying) {
  player_->play("spin");
  // Five quarter seconds are 1.25 s on a 1 s loop, which wraps to 0.25; the ramp makes x equal to
  // the time.
  for (int i = 0; i < 5; ++i) {
    engine_.tick(0.25F);
  }
  EXPECT_TRUE(player_->isPlaying("spin"));
  EXPECT_FLOAT_EQ(player_->time(), 0.25F);
  EXPECT_FLOAT_EQ(panel_->localPosition().x, 0.25F);
}

TEST_F(AnimatorTest, StoppedPlayerOrPausedPlayerLeavesItsTargetsAndResumesWhereItWas) {
  struct Case {
    const char* name;
    std::function<void(bool paused)> pause;
  };
  // Four ways to pause, each given as one function that both pauses and resumes, so the loop below
  // can treat them alike. Each must be undone before the next case, because the engine and player
  // are shared.
  const Case cases[] = {
      {"component disabled", [this](bool p) { player_->setEnabled(!p); }},
      {"object inactive", [this](bool p) { panel_->setActive(!p); }},
      {"parent inactive", [this](bool p) { root_->setActive(!p); }},
      {"time scale 0", [this](bool p) { engine_.time().setTimeScale(p ? 0.0F : 1.0F); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    player_->play("open");
    run(engine_, 0.1F);
    const float time = player_->time();
    const float x = doorX();
    // The engine keeps ticking for 30 frames while paused. Time and pose are compared exactly,
    // since not even a small step may get through.
    c.pause(true);
    run(engine_, 0.5F);
    EXPECT_EQ(player_->time(), time);
    EXPECT_EQ(doorX(), x);

    c.pause(false);
    // One tick after resuming adds one frame only: the half second spent paused is not caught up.
    engine_.tick(kFrame);
    EXPECT_FLOAT_EQ(player_->time(), time + kFrame);
    EXPECT_GT(doorX(), x);
  }
}

TEST_F(AnimatorTest, PlayingWhileDisabledWritesNothingUntilEnabled) {
  player_->setEnabled(false);
  player_->play("close");
  // The door starts at 0 and "close" begins at 0.9, so a 0 here shows that play held back its
  // usual immediate write.
  EXPECT_EQ(doorX(), 0.0F);
  player_->setEnabled(true);
  engine_.tick(kFrame);
  // One frame into 0.25 s, a straight line from 0.9 to 0 would be at about 0.84, so anything above
  // 0.8 shows the clip began near its start.
  EXPECT_GT(doorX(), 0.8F);
}

TEST_F(AnimatorTest, UnknownClipLogsOneLineAndChangesNothing) {
  player_->play("open");
  run(engine_, 0.1F);
  const float time = player_->time();
  const float x = doorX();
  const std::size_t lines = engine_.log().lines().size();

  // A failed play must leave the running clip alone, so its name, time and pose are all compared
  // with the values taken before.
  player_->play("nope");
  ASSERT_EQ(engine_.log().lines().size(), lines + 1);
  EXPECT_NE(engine_.log().lines().back().find("nope"), std::string::npos);
  EXPECT_TRUE(player_->isPlaying("open"));
  EXPECT_EQ(player_->time(), time);
  EXPECT_EQ(doorX(), x);
}

TEST_F(AnimatorTest, AlphaTrackDrivesTheFadeableOfADescendant) {
  SceneObject& label = engine_.createObject("label", door_);
  auto& probe = label.addComponent<FadeProbe>();
  auto fade = std::make_shared<AnimationClip>("fade");
  // The path is relative to the player's panel and steps through the door to reach the label,
  // which was added after the scene opened.
  fade->addTrack("door/label", AnimatedProperty::kAlpha, {{0.0F, 1.0F}, {0.5F, 0.0F}});
  player_->addClip(fade);

  player_->play("fade");
  run(engine_, 0.25F);
  EXPECT_GT(probe.alpha(), 0.0F);
  EXPECT_LT(probe.alpha(), 1.0F);
  run(engine_, 0.5F);
  EXPECT_EQ(probe.alpha(), 0.0F);
}

TEST_F(AnimatorTest, RotationTrackSlerpsBetweenKeys) {
  auto turn = std::make_shared<AnimationClip>("turn");
  turn->addRotationTrack(
      "door", {{0.0F, platform::eulerDegrees(0, 0, 0)}, {1.0F, platform::eulerDegrees(0, 90, 0)}});
  player_->addClip(turn);

  player_->play("turn");
  engine_.tick(0.25F);
  engine_.tick(0.25F);
  const platform::Quat halfway = platform::eulerDegrees(0, 45, 0);
  // A quaternion and its negative are the same rotation, so the sign of the dot product is
  // dropped; a magnitude near 1 means the two rotations match.
  EXPECT_NEAR(std::abs(glm::dot(door_->localRotation(), halfway)), 1.0F, 1e-5F);
}

TEST(AnimatorStart, DefaultClipPlaysWhenThePlayerStarts) {
  Engine engine(quiet());
  engine.addSubsystem<AnimationSystem>();
  Animator* player = nullptr;
  engine.openScene("t", [&](Engine& e) {
    player = &e.createObject("a").addComponent<Animator>();
    auto clip = std::make_shared<AnimationClip>("rise");
    clip->addTrack("", AnimatedProperty::kLocalPositionY, {{0.0F, 5.0F}, {1.0F, 6.0F}});
    player->addClip(clip);
    player->setDefaultClip("rise");
  });
  // Nothing has ticked yet, so opening the scene is what started the default clip and wrote its
  // first key, 5.
  EXPECT_TRUE(player->isPlaying("rise"));
  EXPECT_EQ(player->object().localPosition().y, 5.0F);
}

TEST(AnimatorLifetime, DestroyedPlayersLeaveTheSystem) {
  Engine engine(quiet());
  auto& system = engine.addSubsystem<AnimationSystem>();
  SceneObject* a = nullptr;
  engine.openScene("t", [&](Engine& e) {
    a = &e.createObject("a");
    a->addComponent<Animator>();
    e.createObject("b").addComponent<Animator>();
  });
  EXPECT_EQ(system.playerCount(), 2U);
  engine.destroy(*a);
  engine.tick(kFrame);
  EXPECT_EQ(system.playerCount(), 1U);
  // A further tick runs the system with one player left, after the destroyed one has gone from its
  // count.
  engine.tick(kFrame);
}

}  // namespace
