/*
 * Checks that the consent card keeps presses from reaching the screen beneath it, over a series of
 * screens from loading to results, and that its own answer closes it. The fixture launches the
 * headless game on a fresh store, so consent is asked for at the start. withCardAway() hides the
 * card, opens the next screen and asks again; pressEverythingBeneath() then collects the live
 * controls and presses each at its centre. The test walks the screens in order, each step starting
 * from the screen the last one left.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "ads/admob_manager.h"
#include "app/game_setup.h"
#include "contact/carpma.h"
#include "core/toplu_scr.h"
#include "garage/panelgecis.h"
#include "platform/ads/advertising.h"
#include "platform/engine.h"
#include "platform/input/input.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/widgets.h"
#include "scenes/scene_list.h"
#include "session/saved_keys.h"
#include "settings/soundsc.h"

namespace {

using platform::InputEvent;
using platform::PixelRect;
using platform::SceneObject;
using platform::Vec2;

constexpr float kFrame = 1.0F / 60.0F;

// Reference pixels kept clear between the consent's answers and any button of the screens the
// card first opens over.
constexpr float kClearance = 60.0F;

// Edges that only touch do not count: spans 0 to 10 and 10 to 20 are apart, since 10 < 10 is
// false.
bool overlaps(const PixelRect& a, const PixelRect& b) {
  return a.min.x < b.max().x && b.min.x < a.max().x && a.min.y < b.max().y && b.min.y < a.max().y;
}

// Works on its own copy. The size grows by twice the margin because the corner moves back by one:
// a span of 100 to 150 grown by 60 runs from 40 to 210.
PixelRect grown(PixelRect rect, float by) {
  rect.min -= Vec2(by);
  rect.size += Vec2(2.0F * by);
  return rect;
}

// Shared edges count as covered, so a control exactly as large as the backdrop passes.
bool covers(const PixelRect& outer, const PixelRect& inner) {
  return outer.min.x <= inner.min.x && outer.min.y <= inner.min.y &&
         outer.max().x >= inner.max().x && outer.max().y >= inner.max().y;
}

// The game as launched on a fresh store: the loading screen with the advert manager, which
// asks for consent, then the game scene.
class ConsentCard : public testing::Test {
 protected:
  ConsentCard() : engine_(config()) {
    app::addServices(engine_, app::Presentation::kHeadless);
    engine_.openScene(scenes::kStartupScene);
  }

  static platform::EngineConfig config() {
    platform::EngineConfig c;
    c.echoLog = false;
    return c;
  }
  void seconds(float s) {
    // Rounds because 1/60 has no exact float: a cut-off quotient could lose a frame, whereas 2.5 s
    // gives 150.
    for (long i = 0; i < std::lround(s / kFrame); ++i) {
      engine_.tick(kFrame);
    }
  }
  SceneObject& object(const std::string& name) {
    SceneObject* found = engine_.findObject(name);
    EXPECT_NE(found, nullptr) << name;
    return *found;
  }
  SceneObject& card() { return *AdmobManager::instance(engine_)->ConsentDisplay; }
  // Climbs to the top-level ancestor, since the drawing order is compared among roots().
  SceneObject& cardRoot() {
    SceneObject* root = &card();
    while (root->parent() != nullptr) {
      root = root->parent();
    }
    return *root;
  }
  platform::Input& input() { return *engine_.subsystem<platform::Input>(); }
  platform::UiSystem& ui() { return *engine_.subsystem<platform::UiSystem>(); }
  PixelRect rectOf(const SceneObject& object) {
    return object.getComponent<platform::UiRect>()->screenRect(input().screen());
  }
  TopluScr& run() { return *engine_.findComponent<TopluScr>(); }
  Panelgecis& garage() { return *engine_.findComponent<Panelgecis>(); }

  // Every active button and slider of the screen, except the consent's own.
  std::vector<SceneObject*> controls() {
    std::vector<SceneObject*> found;
    // Held in a std::function so that the lambda can call itself by name.
    const std::function<void(SceneObject&)> visit = [&](SceneObject& node) {
      // Returning here leaves out the whole subtree, so the answers inside the card are not
      // collected.
      if (!node.activeInHierarchy() || &node == &card()) {
        return;
      }
      const auto* button = node.getComponent<platform::Button>();
      const auto* slider = node.getComponent<platform::Slider>();
      if ((button != nullptr && button->enabled()) || (slider != nullptr && slider->enabled())) {
        found.push_back(&node);
      }
      for (SceneObject* child : node.children()) {
        visit(*child);
      }
    };
    for (SceneObject* root : engine_.roots()) {
      visit(*root);
    }
    return found;
  }

  // Presses every control of the screen at its centre with the card up: none takes the press,
  // the card's backdrop covers each one from above, and the consent stays unanswered.
  void pressEverythingBeneath(const std::string& screen) {
    // A failed ASSERT leaves only this helper; the calling test goes on to its next step.
    ASSERT_TRUE(card().activeInHierarchy()) << screen;
    ASSERT_EQ(engine_.roots().back(), &cardRoot()) << screen << ": the card is drawn on top";
    // Relies on the backdrop being the card's first child.
    const SceneObject& backdrop = *card().child(0);
    // Frozen, so that the screen under the card stays as it is while it is walked.
    const float timeScale = engine_.time().timeScale();
    engine_.time().setTimeScale(0.0F);
    const std::vector<SceneObject*> beneath = controls();
    for (SceneObject* control : beneath) {
      const std::string name = screen + ": " + control->name();
      EXPECT_TRUE(covers(rectOf(backdrop), rectOf(*control))) << name;
      auto* slider = control->getComponent<platform::Slider>();
      const float before = slider != nullptr ? slider->value() : 0.0F;
      // The counter runs on across the whole test, so it is compared with its value before the
      // press.
      const long long clicks = ui().clickCount();
      const Vec2 centre = rectOf(*control).centre();
      input().feed(InputEvent::mouseDown(0, centre));
      // Each half of the press needs its own tick: the pressed state is checked while the button
      // is down, the click count after its release.
      engine_.tick(kFrame);
      EXPECT_EQ(ui().pressedButton(), nullptr) << name;
      EXPECT_EQ(ui().draggedSlider(), nullptr) << name;
      input().feed(InputEvent::mouseUp(0, centre));
      engine_.tick(kFrame);
      EXPECT_EQ(ui().clickCount(), clicks) << name;
      if (slider != nullptr) {
        EXPECT_EQ(slider->value(), before) << name;
      }
      // The key's absence is what shows that no answer was given, as a stored 0 is a decline.
      EXPECT_FALSE(engine_.prefs().hasKey(keys::kPersonalizedAds)) << name;
      EXPECT_TRUE(card().activeInHierarchy()) << name;
    }
    // Only EXPECT checks follow the freeze, so no early return can skip this and leave the game
    // stopped.
    engine_.time().setTimeScale(timeScale);
  }

  // Hides the card while `open` brings up the next screen, then asks for consent again.
  void withCardAway(const std::function<void()>& open, float settle = 1.2F) {
    card().setActive(false);
    open();
    seconds(settle);
    // Brings the hidden card back up over the screen that open() left.
    AdmobManager::instance(engine_)->RequestConsent();
    engine_.tick(kFrame);
  }

  // The answers stay well clear of every button on the screen beneath.
  void expectAnswersClear(const std::string& screen) {
    for (const char* answer : {"AcceptConsent", "DeclineConsent"}) {
      const PixelRect spot = grown(rectOf(object(answer)), kClearance);
      for (SceneObject* control : controls()) {
        EXPECT_FALSE(overlaps(spot, rectOf(*control)))
            << screen << ": " << answer << " is near " << control->name();
      }
    }
  }

  platform::Engine engine_;
};

TEST_F(ConsentCard, BlocksEveryScreenBeneathAndOnlyItsOwnAnswersAnswerIt) {
  seconds(1.0F);
  expectAnswersClear("loading");
  pressEverythingBeneath("loading");
  seconds(2.5F);
  ASSERT_EQ(engine_.sceneName(), "SampleScene");
  expectAnswersClear("first launch");
  pressEverythingBeneath("first launch");

  // The order matters: an entry may first close what the one before it opened, as settings closes
  // the store, so a new entry has to fit between its neighbours.
  const std::vector<std::pair<std::string, std::function<void()>>> screens = {
      {"guide 2", [&] { run().next1(); }},
      {"guide 3", [&] { run().next2(); }},
      {"guide 4", [&] { run().next3(); }},
      {"guide 5", [&] { run().next4(); }},
      {"main menu", [&] { run().finish(); }},
      {"store", [&] { garage().storeOpen(); }},
      {"settings",
       [&] {
         garage().storeClose();
         garage().setOpen();
       }},
      {"privacy", [&] { engine_.findComponent<Soundsc>()->privacyPolicy(); }},
      {"shop",
       [&] {
         engine_.findComponent<Soundsc>()->closePrivacy();
         garage().setClose();
         garage().shopOpen();
       }},
      {"paint shop", [&] { garage().colorAc(); }},
      {"paint parts", [&] { garage().donanimBtn(); }},
      {"paint buy",
       [&] {
         garage().donanimBtn();
         garage().callOperation("gold");
       }},
      {"equipment",
       [&] {
         garage().colorKapa();
         garage().mekanAc();
       }},
      {"run",
       [&] {
         garage().mekanKapa();
         garage().shopClose();
         run().tapToplay();
       }},
      {"pause", [&] { run().oyunPause(); }},
      {"crash",
       [&] {
         run().oyunResume();
         Carpma::instans(engine_)->parcalan();
       }},
  };
  for (const auto& [screen, open] : screens) {
    // The crash panel offers its continues 2.2 s after the hit, so that screen gets 2.4 s to
    // settle.
    withCardAway(open, screen == "crash" ? 2.4F : 1.2F);
    pressEverythingBeneath(screen);
  }
  // The countdown runs out; the results screen's advert is closed first.
  withCardAway([&] {
    seconds(7.0F);
    auto& ads = *engine_.subsystem<platform::Advertising>();
    ASSERT_TRUE(ads.overlay().showing());
    // The advert has a close button of its own, which would be collected among the controls, so it
    // goes before the card returns.
    ads.overlay().close();
  });
  ASSERT_TRUE(object("yandiPanel").activeInHierarchy());
  pressEverythingBeneath("results");

  // Only its own answer answers it; the screen beneath then works again.
  const Vec2 accept = rectOf(object("AcceptConsent")).centre();
  input().feed(InputEvent::mouseDown(0, accept));
  engine_.tick(kFrame);
  input().feed(InputEvent::mouseUp(0, accept));
  engine_.tick(kFrame);
  EXPECT_EQ(engine_.prefs().getInt(keys::kPersonalizedAds), 1);
  EXPECT_FALSE(card().activeInHierarchy());
  const Vec2 again = rectOf(object("restart2")).centre();
  // Only the press is sent: a held button proves that the screen is reachable again, with no
  // release to complete the click.
  input().feed(InputEvent::mouseDown(0, again));
  engine_.tick(kFrame);
  EXPECT_EQ(ui().pressedButton(), object("restart2").getComponent<platform::Button>());
}

}  // namespace
