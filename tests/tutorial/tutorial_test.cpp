/*
 * Plays the tutorial in the full game scene: the guide, the four hints on the road, and the run
 * after it. A marker met by the car reaches Coin::geciciBas, which freezes the car, stops the
 * score, raises the hint and sets the flags for the swipe it wants. Mobiletouchbas then waits for
 * that swipe and releases the car; after the last one it clears the first-run key, removes itself
 * and leaves swiping to MobileInput. The flags and the score switch are kept per engine, not per
 * scene, so tests can set them directly. Some tests drive to the markers, others call the contact
 * handler with a marker's collider.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/automation_driver.h"
#include "app/input_commands.h"
#include "contact/coin.h"
#include "controls/mobile_input.h"
#include "controls/mobiletouchbas.h"
#include "core/toplu_scr.h"
#include "platform/anim/animator.h"
#include "platform/fadeable.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/ui/widgets.h"
#include "session/saved_keys.h"
#include "session/tuning.h"
#include "tests/run/game_fixture.h"

namespace {

using testing_support::GameFixture;

// A section that its opening clip has slid fully out.
constexpr float kOpen = 0.9F;

// The tutorial in the real game scene, played with the driver's swipes (a 300-pixel finger
// drag from the screen's centre).
class TutorialTest : public GameFixture {
 protected:
  // The tutorial controller; nullptr once the tutorial has removed it.
  Mobiletouchbas* tutorial() { return object("direc").getComponent<Mobiletouchbas>(); }
  // Dereferenced unchecked, unlike tutorial(), which may give null: the swipe controller stays on
  // "direc" after the tutorial has gone.
  MobileInput& swipes() { return *object("direc").getComponent<MobileInput>(); }
  Coin& contact() { return *object("car").getComponent<Coin>(); }
  // The car stands still at a hint (its body is kinematic).
  bool frozen() { return object("car").getComponent<platform::RigidBody>()->isKinematic(); }
  float carZ() { return object("car").position().z; }
  // Local to the section's parent: 0 is closed, positive is out to the right and negative is out
  // to the left.
  float section(const char* name) { return object(name).localPosition().x; }
  std::string score() { return object("score").getComponent<platform::Label>()->text(); }
  platform::Animator& hint() { return *object("touchKay").getComponent<platform::Animator>(); }
  platform::Collider& marker(const char* tag) {
    // Finds the marker by object name, so this relies on a marker being named like its tag.
    return *object(tag).getComponent<platform::Collider>();
  }
  void click(const char* name) {
    // Calls the button directly rather than through pointer input; click() returns false when the
    // button cannot act, for example when it is hidden.
    EXPECT_TRUE(object(name).getComponent<platform::Button>()->click()) << name;
  }

  void swipe(const std::string& direction) {
    std::ostringstream out;
    std::ostringstream err;
    // The driver ticks this same engine while it plays the drag, so game time passes during a
    // swipe, and the finger is up again when run() returns.
    app::AutomationDriver driver(engine(), 1000.0 / 60.0, out);
    app::addInputCommands(driver);
    std::istringstream script("swipe " + direction + "\n");
    ASSERT_EQ(driver.run(script, err), 0) << err.str();
  }

  // Opens the game on a first launch, walks through the guide and taps to play.
  void startTutorialRun() {
    // Needs saved values as on a first launch; on a later one the guide and the tutorial do not
    // start.
    openGame();
    for (const char* step : {"next1", "next2", "next3", "next4", "finish"}) {
      click(step);
    }
    click("tapPlaybtn");
  }
  void driveToHint() {
    // until() gives less than its limit only if the condition came true in time, so a car that
    // never stops fails here.
    ASSERT_LT(until([&] { return frozen(); }, 12.0F), 12.0F);
  }
  // How much of the element `name` under the hint shows: its own alpha times its parents'.
  float shown(const std::string& name) {
    // Multiplies along the parent chain: 0.5 inside a parent at 0.5 shows as 0.25, and one
    // ancestor at 0 hides everything under it. Whether objects are active is not looked at.
    float alpha = 1.0F;
    for (const platform::SceneObject* node = &object(name); node != nullptr;
         node = node->parent()) {
      for (const auto& component : node->components()) {
        if (const auto* fade = dynamic_cast<const platform::Fadeable*>(component.get())) {
          alpha *= fade->alpha();
          // Only the first fading component of an object counts, so one with several is not dimmed
          // twice.
          break;
        }
      }
    }
    return alpha;
  }
  // The hint cards that show, by name.
  std::vector<std::string> shownCards() {
    std::vector<std::string> cards;
    for (const char* card : {"hintRight", "hintLeft", "hintUp", "hintDown"}) {
      // Collects every visible card instead of testing for one, so that a second card showing by
      // mistake also fails the comparison.
      if (shown(card) > 0.0F) {
        cards.emplace_back(card);
      }
    }
    return cards;
  }
};

TEST_F(TutorialTest, AFirstLaunchWalksTheTutorialAndLaterRunsSwipeFreely) {
  // Set before the game opens because the flag belongs to the engine and outlives a scene; opening
  // the game has to reset it, or the last hint's swipe would count as asked for from the start.
  Mobiletouchbas::kapa(engine()) = true;  // left over from an earlier scene
  openGame();
  EXPECT_FALSE(Mobiletouchbas::kapa(engine()));
  EXPECT_TRUE(active("women1")) << "the guide comes first";
  EXPECT_EQ(prefs().getInt(keys::kFirstRunDue), 1);
  for (const char* step : {"next1", "next2", "next3", "next4", "finish"}) {
    click(step);
  }
  click("tapPlaybtn");
  ASSERT_NE(tutorial(), nullptr);
  // Both controllers sit on the same object and take turns: the tutorial's is enabled until its
  // last swipe, the ordinary one afterwards.
  EXPECT_TRUE(tutorial()->enabled());
  EXPECT_FALSE(swipes().enabled());
  EXPECT_TRUE(active("geciciEngel"));

  struct Hint {
    const char* clip;
    const char* card;
    const char* words;
    const char* accepted;
    std::vector<const char*> refused;
    // The sections half a second after the accepted swipe.
    float right;
    float left;
  };
  // In the order the car meets them. The section values show that an earlier swipe does not
  // linger: by the second hint's check the right section is back at 0 while the left one is at
  // -0.9.
  const Hint hints[] = {
      {"sagKayanim",
       "hintRight",
       "Swipe right to slide the right section out",
       "right",
       {"left", "up", "down"},
       kOpen,
       0.0F},
      {"solKayanim",
       "hintLeft",
       "Swipe left to slide the left section out",
       "left",
       {"right", "up", "down"},
       0.0F,
       -kOpen},
      {"yukariKayanim",
       "hintUp",
       "Swipe up to slide both sections out",
       "up",
       {"left", "right", "down"},
       kOpen,
       -kOpen},
      {"asagiKayanim",
       "hintDown",
       "Swipe down to pull both sections back in",
       "down",
       {"left", "right", "up"},
       0.0F,
       0.0F},
  };
  float lastStop = 0.0F;
  for (const Hint& h : hints) {
    SCOPED_TRACE(h.clip);
    driveToHint();
    EXPECT_GT(carZ(), lastStop + 10.0F) << "each hint stops the car further down the road";
    lastStop = carZ();
    EXPECT_TRUE(active("geciciPanel"));
    EXPECT_TRUE(hint().isPlaying(h.clip));
    // Card alphas are 0 before a hint, so its clip gets 0.3 s to bring the card up. Game time runs
    // on while the car stands still.
    seconds(0.3F);
    EXPECT_EQ(shownCards(), std::vector<std::string>{h.card}) << "the hint says what to do";
    EXPECT_EQ(object(std::string(h.card) + "Text").getComponent<platform::Label>()->text(),
              h.words);
    EXPECT_GT(shown("touchKayHand"), 0.0F) << "and its finger shows the swipe";
    EXPECT_FALSE(TopluScr::oyunBasladi(engine())) << "the score stops";

    const std::string stoppedScore = score();
    // All three other directions are tried on every hint, including those that belong to earlier
    // or later hints.
    for (const char* wrong : h.refused) {
      swipe(wrong);
    }
    // Waits on so that a late reaction to a wrong swipe would show as well.
    seconds(1.0F);
    EXPECT_TRUE(frozen()) << "only the hint's swipe releases the car";
    EXPECT_FLOAT_EQ(carZ(), lastStop);
    EXPECT_TRUE(active("geciciPanel"));
    EXPECT_EQ(score(), stoppedScore);
    EXPECT_EQ(prefs().getInt(keys::kFirstRunDue), 1);

    swipe(h.accepted);
    // Half a second is long enough for the opening clip to end at full travel, and short enough
    // that the timed closing, 3 s after a swipe, has not come yet.
    seconds(0.5F);
    EXPECT_FALSE(frozen());
    EXPECT_FALSE(active("geciciPanel"));
    EXPECT_GT(carZ(), lastStop);
    EXPECT_TRUE(TopluScr::oyunBasladi(engine())) << "the score counts again";
    EXPECT_FLOAT_EQ(section("aracSag"), h.right);
    EXPECT_FLOAT_EQ(section("aracSol"), h.left);
  }

  EXPECT_EQ(prefs().getInt(keys::kFirstRunDue), 0) << "the last swipe completes the tutorial";
  EXPECT_EQ(tutorial(), nullptr) << "the tutorial controller is gone";
  EXPECT_TRUE(swipes().enabled());
  EXPECT_FALSE(active("geciciEngel"));
  seconds(2.0F);
  EXPECT_TRUE(active("car")) << "the practice road is passed without a crash";
  EXPECT_TRUE(swipes().enabled());

  // The next run: no guide, the swipe controller from the start, no hint on the road.
  run().mainMneu();
  // Gives the scene change two frames before the new scene is examined.
  frames(2);
  EXPECT_FALSE(active("geciciPanel"));
  run().tapToplay();
  EXPECT_TRUE(swipes().enabled());
  ASSERT_NE(tutorial(), nullptr) << "a new scene carries the tutorial controller again";
  EXPECT_FALSE(tutorial()->enabled());
  EXPECT_FALSE(active("geciciEngel"));
  const float pastHints = tuning::kHintMarkerZ.back() + 5.0F;
  // Ends on either outcome, a stop or passing the last marker, and the checks after it tell which
  // one it was.
  until([&] { return frozen() || carZ() > pastHints; }, 20.0F);
  EXPECT_FALSE(frozen()) << "no hint stops a later run";
  EXPECT_GT(carZ(), pastHints);
  swipe("right");
  EXPECT_TRUE(swipes().sagac) << "swipes go to the swipe controller";
}

TEST_F(TutorialTest, PlayTappedWhileTheGuideSpeaksEndsTheGuideAndNoHintShowsBeforeItsMarker) {
  openGame();
  ASSERT_TRUE(active("women1"));
  // None of the guide's steps has been clicked, so starting the run has to close whichever of them
  // is open.
  click("tapPlaybtn");  // at once, as a new player does
  for (const char* step : {"women1", "women2", "women3", "women4", "women5"}) {
    EXPECT_FALSE(active(step)) << step << " stays over the run";
  }
  EXPECT_FALSE(object("next1").getComponent<platform::Button>()->click())
      << "the guide's NEXT cannot act during the run";
  EXPECT_TRUE(active("geciciPanel")) << "the tutorial's overlay stays for its hints";

  // Driving to the first marker: the hint's place is there, but nothing of it shows.
  seconds(2.0F);
  ASSERT_FALSE(frozen());
  // The hint object stays active the whole time and is hidden by alpha alone, so active() cannot
  // tell whether a hint shows; shown() can.
  EXPECT_TRUE(active("touchKay"));
  EXPECT_TRUE(shownCards().empty());
  EXPECT_EQ(shown("touchKayHand"), 0.0F) << "no bare square before any hint";
  driveToHint();
  EXPECT_EQ(shownCards(), std::vector<std::string>{"hintRight"});
}

TEST_F(TutorialTest, EachMarkerRaisesItsHintOncePerScene) {
  startTutorialRun();
  struct Case {
    const char* tag;
    // A pointer to the Coin field that remembers that this marker has been met.
    bool Coin::*raised;
    const char* clip;
    bool sagAc, solAc, ikisi, kapa;
  };
  // No swipe answers the hints here, so flags carry over: sagAc from the first marker is still
  // true at the second. The third marker clears both side flags, and the fourth clears ikisi.
  const Case cases[] = {
      {"gecici1", &Coin::a, "sagKayanim", true, false, false, false},
      {"gecici2", &Coin::b, "solKayanim", true, true, false, false},
      {"gecici3", &Coin::c, "yukariKayanim", false, false, true, false},
      {"gecici4", &Coin::d, "asagiKayanim", false, false, false, true},
  };
  platform::RigidBody& body = *object("car").getComponent<platform::RigidBody>();
  Coin& coin = contact();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tag);
    EXPECT_FALSE(coin.*c.raised);
    // Switched on before each contact, as the previous one may have left it off; otherwise the
    // check that the marker stops the score would prove nothing.
    TopluScr::oyunBasladi(engine()) = true;
    coin.geciciBas(marker(c.tag));
    EXPECT_TRUE(coin.*c.raised);
    EXPECT_TRUE(body.isKinematic());
    EXPECT_FALSE(TopluScr::oyunBasladi(engine()));
    EXPECT_TRUE(active("geciciPanel"));
    EXPECT_TRUE(hint().isPlaying(c.clip));
    EXPECT_EQ(Mobiletouchbas::sagAc(engine()), c.sagAc);
    EXPECT_EQ(Mobiletouchbas::solAc(engine()), c.solAc);
    EXPECT_EQ(Mobiletouchbas::ikisi(engine()), c.ikisi);
    EXPECT_EQ(Mobiletouchbas::kapa(engine()), c.kapa);

    // Released by hand, then the same marker met again: nothing happens.
    body.setKinematic(false);
    // Panel, body and score are put back by hand, so any effect of the second contact would be
    // visible; only the raised field is left to block it.
    object("geciciPanel").setActive(false);
    TopluScr::oyunBasladi(engine()) = true;
    coin.geciciBas(marker(c.tag));
    EXPECT_FALSE(body.isKinematic());
    EXPECT_FALSE(active("geciciPanel"));
    EXPECT_TRUE(TopluScr::oyunBasladi(engine()));
  }
}

TEST_F(TutorialTest, TheFinishingSwipeWaitsForTheLeftSectionsFirstTimedClosing) {
  startTutorialRun();
  // Reaches the second hint by driving, and then the third is skipped, which removes the long
  // drive in which the left section would normally have closed.
  driveToHint();
  swipe("right");
  driveToHint();
  swipe("left");
  // The last hint raised while the left section is still out from the left swipe.
  contact().geciciBas(marker("gecici4"));
  EXPECT_TRUE(hint().isPlaying("asagiKayanim"));
  swipe("down");
  seconds(0.5F);
  ASSERT_NE(tutorial(), nullptr) << "too early: the tutorial went on";
  // `d` is still false, and while it is, the right swipe for the last hint neither releases the
  // car nor finishes the tutorial.
  EXPECT_FALSE(tutorial()->d);
  EXPECT_TRUE(frozen()) << "too early: the left section has not closed by its timer yet";
  EXPECT_EQ(prefs().getInt(keys::kFirstRunDue), 1);
  EXPECT_FLOAT_EQ(section("aracSol"), -kOpen);

  // 0.5 s and 2.6 s make 3.1 s, just past the closing time.
  seconds(2.6F);  // 3 s after the left swipe
  ASSERT_NE(tutorial(), nullptr);
  // The closing alone sets `d`; the earlier swipe down is not remembered, so a second one is
  // needed to finish.
  EXPECT_TRUE(tutorial()->d);
  EXPECT_FLOAT_EQ(section("aracSol"), 0.0F);
  swipe("down");
  EXPECT_FALSE(frozen());
  EXPECT_EQ(prefs().getInt(keys::kFirstRunDue), 0);
  EXPECT_EQ(tutorial(), nullptr);
  EXPECT_TRUE(swipes().enabled());
}

TEST_F(TutorialTest, AnAcceptedSwipeWithItsSectionOffRestReleasesTheCarButOpensNothing) {
  startTutorialRun();
  driveToHint();
  // Rest is x 0. At 0.2 the section counts as neither closed nor fully out, which splits the two
  // effects of an accepted swipe: releasing the car and opening the section.
  object("aracSag").setLocalPosition({0.2F, 0.0F, 0.0F});
  swipe("right");
  ASSERT_NE(tutorial(), nullptr);
  EXPECT_FALSE(frozen());
  EXPECT_FALSE(active("geciciPanel"));
  // The hint counts as answered even though nothing opened, so its flag is cleared.
  EXPECT_FALSE(Mobiletouchbas::sagAc(engine()));
  EXPECT_FALSE(tutorial()->sagac);
  // The score is switched on again along with the opening, not with the release, so it remains off
  // here.
  EXPECT_FALSE(TopluScr::oyunBasladi(engine())) << "the score stays stopped";
  EXPECT_FALSE(object("aracSag").getComponent<platform::Animator>()->isPlaying("aracSagac"));
}

}  // namespace
