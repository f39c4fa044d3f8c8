#pragma once

#include <gtest/gtest.h>

#include <string>

#include "garage/panelgecis.h"
#include "platform/anim/animator.h"
#include "platform/ui/widgets.h"
#include "session/saved_keys.h"
#include "tests/run/game_fixture.h"

namespace testing_support {

// The real game scene opened on its main menu (guide done), with the garage at hand.
class GarageFixture : public GameFixture {
 protected:
  GarageFixture() { prefs().setInt(keys::kFirstRunDue, 0); }

  // Saves the three balances, so the scene does not take the store for a first launch.
  void balances(int coins, int palms = 0, int kits = 0) {
    prefs().setInt(keys::kCoins, coins);
    prefs().setInt(keys::kPalms, palms);
    prefs().setInt(keys::kRepairKits, kits);
  }
  Panelgecis& garage() { return *Panelgecis::pinstance(engine()); }
  std::string text(const std::string& name) {
    return object(name).getComponent<platform::Label>()->text();
  }
  // Clicks the button named `name` as a player would; fails when it is hidden or disabled.
  void press(const std::string& name) {
    EXPECT_TRUE(object(name).getComponent<platform::Button>()->click()) << name;
  }
  bool playing(const std::string& name, std::string_view clip) {
    return object(name).getComponent<platform::Animator>()->isPlaying(clip);
  }
};

}  // namespace testing_support
