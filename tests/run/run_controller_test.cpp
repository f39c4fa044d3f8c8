/*
 * Plays the game scene through the run controller and checks what it shows and plays: panels,
 * labels, audio sources, the camera and saved keys. A test that needs saved keys writes them
 * before the scene opens, then calls controller methods and lets game time pass with seconds() or
 * frames(). Timed checks read just before and just after an expected change, which pins it to a
 * short window and not to an exact frame.
 */
#include <gtest/gtest.h>

#include "core/simple_car_control.h"
#include "platform/anim/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/graphics/particle_system.h"
#include "platform/input/input.h"
#include "platform/ui/widgets.h"
#include "session/saved_keys.h"
#include "tests/run/game_fixture.h"

namespace {

using testing_support::GameFixture;

// The helpers look the object up by name on each call and keep nothing, so they still work after a
// reload. The named object must carry the component, which is dereferenced at once.
class RunControllerTest : public GameFixture {
 protected:
  platform::AudioSource& source(const char* name) {
    return *object(name).getComponent<platform::AudioSource>();
  }
  platform::Animator& cameraPlayer() {
    return *object("kamera").getComponent<platform::Animator>();
  }
  std::string label(const char* name) {
    return object(name).getComponent<platform::Label>()->text();
  }
};

TEST_F(RunControllerTest, FirstLaunchShowsTheGuideAndItsStepsWalkThrough) {
  openGame();
  EXPECT_EQ(prefs().getInt(keys::kFirstRunDue), 1);
  EXPECT_TRUE(active("geciciPanel"));
  EXPECT_TRUE(active("women1"));
  EXPECT_FALSE(active("coinp"));
  EXPECT_FALSE(cameraPlayer().enabled()) << "the orbit waits until the guide is done";

  // One guide step per row: the method, then the objects that must be on and off right after it.
  // Rows build on each other and must stay in order: playBtn goes off in next1 and returns in
  // next2, cupp goes off in next4 and returns in finish.
  struct Step {
    void (TopluScr::*op)();
    std::vector<const char*> on;
    std::vector<const char*> off;
  };
  const Step steps[] = {
      {&TopluScr::next1, {"coinp", "repp", "women2"}, {"playBtn", "women1"}},
      {&TopluScr::next2, {"playBtn", "women3"}, {"st", "women2"}},
      {&TopluScr::next3, {"st", "women4"}, {"sett", "women3"}},
      {&TopluScr::next4, {"sett", "women5"}, {"women4", "cupp", "disp"}},
      {&TopluScr::finish, {"cutt", "playBtn", "cupp", "disp"}, {"women5", "geciciPanel"}},
  };
  for (const Step& step : steps) {
    (run().*step.op)();
    for (const char* name : step.on) {
      EXPECT_TRUE(object(name).activeSelf()) << name;
    }
    for (const char* name : step.off) {
      EXPECT_FALSE(object(name).activeSelf()) << name;
    }
  }
}

TEST_F(RunControllerTest, ACompletedGuideLeavesTheMenuOrbiting) {
  prefs().setInt(keys::kFirstRunDue, 0);
  openGame();
  EXPECT_FALSE(active("geciciPanel"));
  EXPECT_TRUE(cameraPlayer().enabled());
  EXPECT_TRUE(cameraPlayer().isPlaying("cameradonanim"));
  EXPECT_TRUE(source("mp1").isPlaying());
  EXPECT_EQ(source("mp1").playingClipName(), "music1");
  EXPECT_TRUE(source("mp1").loop());
  EXPECT_EQ(SimpleCarControl::hiz(engine()), 0.0F);
}

TEST_F(RunControllerTest, TapStartsTheTimedSequence) {
  prefs().setInt(keys::kFirstRunDue, 0);
  prefs().setInt(keys::kVideoContinueUsed, 1);
  openGame();
  run().tapToplay();
  EXPECT_TRUE(source("mp1").mute());
  EXPECT_EQ(source("mp2").lastOneShotName(), "mars");
  EXPECT_EQ(prefs().getInt(keys::kVideoContinueUsed), 0);
  EXPECT_FALSE(active("anaMenu"));
  EXPECT_TRUE(active("oyuniciMenu"));
  EXPECT_FALSE(active("tapPlaybtn"));
  EXPECT_TRUE(active("pt1"));

  // Times count from the tap. Speed and second music come between 0.95 and 1.05 s, scoring between
  // 1.05 and 1.25 s, the motor clip between 1.25 and 1.45 s, and the camera player goes off
  // between 1.45 and 2.65 s.
  seconds(0.95F);
  EXPECT_EQ(SimpleCarControl::hiz(engine()), 0.0F);
  seconds(0.1F);  // 1.05 s
  EXPECT_EQ(SimpleCarControl::hiz(engine()), 11.0F);
  EXPECT_EQ(source("mp1").playingClipName(), "music2");
  EXPECT_FALSE(source("mp1").mute());
  EXPECT_FALSE(TopluScr::oyunBasladi(engine()));
  seconds(0.2F);  // 1.25 s
  EXPECT_TRUE(TopluScr::oyunBasladi(engine()));
  EXPECT_FALSE(source("mp3").isPlaying());
  seconds(0.2F);  // 1.45 s
  EXPECT_EQ(source("mp3").playingClipName(), "motor");
  EXPECT_TRUE(cameraPlayer().enabled());
  seconds(1.2F);  // 2.65 s
  EXPECT_FALSE(cameraPlayer().enabled()) << "the follow camera has the camera now";
}

TEST_F(RunControllerTest, ScoreLabelShowsTheTruncatedFloatSum) {
  openGame();
  run().scr = 0.0F;
  TopluScr::oyunBasladi(engine()) = true;
  // The index is the number shown, the value the first step that showed it; 0 means not seen yet,
  // as steps count from 1.
  std::vector<int> firstStepShowing(5, 0);
  for (int step = 1; step <= 101; ++step) {
    frames(1, 0.02F);  // one physics step
    const int shown = std::stoi(label("score"));
    if (shown < 5 && firstStepShowing[static_cast<std::size_t>(shown)] == 0) {
      firstStepShowing[static_cast<std::size_t>(shown)] = step;
    }
  }
  // At an even 25 steps a point, the numbers would change at 25, 50, 75 and 100. The float sum is
  // still just under 2, 3 and 4 at the last three, and truncation shows the lower number, so they
  // appear one step later.
  EXPECT_EQ(firstStepShowing[1], 25);
  EXPECT_EQ(firstStepShowing[2], 51);
  EXPECT_EQ(firstStepShowing[3], 76);
  EXPECT_EQ(firstStepShowing[4], 101);
}

TEST_F(RunControllerTest, OneRunUpgradesAreClearedAtTheTap) {
  struct Case {
    int before;
    int after;
  };
  // A saved 1 drops to 0 at the tap, while 0 and 2 come through unchanged. Each value gets a newly
  // opened scene.
  for (const Case c : {Case{1, 0}, Case{0, 0}, Case{2, 2}}) {
    prefs().setInt(keys::kLongRightOpening, c.before);
    prefs().setInt(keys::kLongLeftOpening, c.before);
    openGame();
    run().tapToplay();
    EXPECT_EQ(prefs().getInt(keys::kLongRightOpening), c.after) << c.before;
    EXPECT_EQ(prefs().getInt(keys::kLongLeftOpening), c.after) << c.before;
  }
}

TEST_F(RunControllerTest, RestartDrivesAtOnceAndMainMenuShowsTheMenu) {
  prefs().setInt(keys::kFirstRunDue, 0);
  openGame();
  run().tapToplay();
  seconds(3.0F);
  ASSERT_GT(run().scr, 0.0F);

  // The flag is saved at once, but the scene changes during the next frame, and the new scene uses
  // the flag up. The score is still 0 then, because scoring begins more than a second after a
  // start.
  run().restart();
  EXPECT_EQ(prefs().getInt(keys::kStartRunAtOnce), 1);
  frames(1);
  EXPECT_EQ(run().scr, 0.0F) << "a fresh scene";
  EXPECT_EQ(prefs().getInt(keys::kStartRunAtOnce), 0) << "the new scene started the run";
  EXPECT_FALSE(active("anaMenu"));
  EXPECT_TRUE(active("oyuniciMenu"));

  run().mainMneu();
  frames(1);
  EXPECT_TRUE(active("anaMenu"));
  EXPECT_FALSE(active("oyuniciMenu"));

  prefs().setInt(keys::kStartRunAtOnce, 1);
  engine().shutdown();
  EXPECT_EQ(prefs().getInt(keys::kStartRunAtOnce), 0) << "quitting opens on the menu next time";
}

TEST_F(RunControllerTest, PauseStopsTimeAndMutesAndResumeUndoesIt) {
  prefs().setInt(keys::kFirstRunDue, 0);
  openGame();
  run().tapToplay();
  seconds(2.0F);
  // Set on the listener itself, not through a slider or saved key, so the 0.4 read below shows
  // that pausing copies the listener's volume.
  engine().subsystem<platform::AudioSystem>()->setListenerVolume(0.4F);
  run().oyunPause();
  EXPECT_EQ(engine().time().timeScale(), 0.0F);
  EXPECT_TRUE(source("mp1").mute());
  EXPECT_TRUE(source("mp3").mute());
  EXPECT_TRUE(active("oyuniciAyar"));
  EXPECT_FALSE(active("pauseBtn"));
  EXPECT_FLOAT_EQ(object("oyuniciPlay").getComponent<platform::Slider>()->value(), 0.4F);
  // Exact equality is meant below: with the time scale at 0, a second of frames must add nothing
  // to score or position.
  const float score = run().scr;
  const float z = object("car").position().z;
  seconds(1.0F);
  EXPECT_EQ(run().scr, score);
  EXPECT_EQ(object("car").position().z, z);

  run().oyunResume();
  EXPECT_EQ(engine().time().timeScale(), 1.0F);
  EXPECT_FALSE(source("mp1").mute());
  EXPECT_FALSE(active("oyuniciAyar"));
  seconds(0.5F);
  EXPECT_GT(run().scr, score);
}

TEST_F(RunControllerTest, EscapeAndLosingFocusPauseARunButNotTheMenu) {
  prefs().setInt(keys::kFirstRunDue, 0);
  openGame();
  auto* input = engine().subsystem<platform::Input>();
  input->feed(platform::InputEvent::keyDown("Escape"));
  frames(1);
  EXPECT_EQ(engine().time().timeScale(), 1.0F) << "the menu has nothing to pause";
  engine().setFocus(false);
  engine().setFocus(true);
  EXPECT_EQ(engine().time().timeScale(), 1.0F);

  run().tapToplay();
  // The key is still held from the menu check, so it is released first to make the next keyDown a
  // new press.
  input->feed(platform::InputEvent::keyUp("Escape"));
  input->feed(platform::InputEvent::keyDown("Escape"));
  frames(1);
  EXPECT_TRUE(active("oyuniciAyar"));
  run().oyunResume();
  engine().setFocus(false);
  EXPECT_EQ(engine().time().timeScale(), 0.0F);
  EXPECT_TRUE(active("oyuniciAyar"));
}

TEST_F(RunControllerTest, JumpPushWindowsRunOnGameTimeAndWaitOutAPause) {
  openGame();
  // Game time counts from this call. durum is on at once and off between 0.18 and 0.23 s; durum2
  // comes on between 2.78 and 2.83 s and is off by 2.98 s; the exhaust colours are back by 4.03 s.
  // The 2 s spent paused do not count.
  run().carJumping();
  EXPECT_TRUE(run().durum);
  auto* exhaust = object("pt1").getComponent<platform::ParticleSystem>();
  EXPECT_EQ(exhaust->settings().startColour.a, run().startColour);
  EXPECT_EQ(exhaust->settings().startColour.b, run().endColour);

  seconds(0.1F);
  run().oyunPause();
  seconds(2.0F);
  EXPECT_TRUE(run().durum) << "the window waits while paused";
  run().oyunResume();
  seconds(0.08F);
  EXPECT_TRUE(run().durum);
  seconds(0.05F);  // 0.23 s of game time
  EXPECT_FALSE(run().durum);
  seconds(2.55F);  // 2.78 s
  EXPECT_FALSE(run().durum2);
  seconds(0.05F);  // 2.83 s
  EXPECT_TRUE(run().durum2);
  seconds(0.15F);  // 2.98 s
  EXPECT_FALSE(run().durum2);
  seconds(1.05F);  // 4.03 s
  EXPECT_EQ(exhaust->settings().startColour.a, platform::Colour::white());
  EXPECT_EQ(exhaust->settings().startColour.b, platform::Colour::black());
}

TEST_F(RunControllerTest, DriveLabelsShowSpeedDistanceAndStep) {
  openGame();
  frames(1);
  auto& drive = *engine().findComponent<SimpleCarControl>();
  platform::SceneObject& car = object("car");
  struct Case {
    float metres;
    const char* shown;
    double m;
  };
  // The label gives hundreds of metres from bas to one decimal: 25 m is 0.25 and shows as 0.2, not
  // 0.3; 26 m shows as 0.3; 300 m prints as 3 with no decimal.
  for (const Case c :
       {Case{25.0F, "0.2 Km", 0.2}, Case{26.0F, "0.3 Km", 0.3}, Case{300.0F, "3 Km", 3.0}}) {
    car.setPosition({0, 0.6F, drive.bas + c.metres});
    drive.guncelle();
    EXPECT_EQ(label("mesafetxt"), c.shown);
    EXPECT_DOUBLE_EQ(SimpleCarControl::m(engine()), c.m);
  }
  EXPECT_EQ(SimpleCarControl::hiz(engine()), 12.0F) << "past 2.0 the table sets the step";
  drive.guncelle();
  EXPECT_EQ(label("hizimiz"), "12v");
}

}  // namespace
