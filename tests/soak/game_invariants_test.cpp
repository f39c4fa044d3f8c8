/*
 * Breaks one rule of a running game scene at a time and checks that the invariant checker names
 * the break. Each case pairs a mutation of the live scene with a fragment of the report it should
 * cause. The fixture opens the game and runs two frames, then the test demands an empty report,
 * applies the mutation and searches the next report. A last test keeps one checker across a scene
 * reload, where pointers into the old scene must be looked up again.
 */
#include "test_support/game_invariants.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/simple_car_control.h"
#include "session/saved_keys.h"
#include "tests/run/game_fixture.h"
#include "track/zemin_olustur.h"

namespace {

using platform::SceneObject;

// One way the scene can break a rule, and the words the report must contain.
struct Fault {
  // Becomes the suffix of the generated test's name, so it must be unique and made of letters,
  // digits or underscores.
  const char* name;
  std::function<void(platform::Engine&, ZeminOlustur&)> breakRule;
  const char* report;
};

// WithParamInterface is mixed in because the game fixture already brings in the test base class.
// The reload test at the end shares this class but has no parameter, so SetUp() must not call
// GetParam().
class GameInvariantsTest : public testing_support::GameFixture,
                           public ::testing::WithParamInterface<Fault> {
 protected:
  void SetUp() override {
    prefs().setInt(keys::kFirstRunDue, 0);
    openGame();
    frames(2);
  }
};

TEST_P(GameInvariantsTest, ReportsTheBrokenRule) {
  testing_support::GameInvariants invariants(engine());
  // A clean report first shows that whatever is found below comes from the mutation.
  ASSERT_EQ(invariants.check(), "");
  GetParam().breakRule(engine(), *engine().findComponent<ZeminOlustur>());
  EXPECT_NE(invariants.check().find(GetParam().report), std::string::npos) << invariants.check();
}

void moveTo(SceneObject& object, SceneObject* parent) { object.setParent(parent); }

INSTANTIATE_TEST_SUITE_P(
    Faults, GameInvariantsTest,
    ::testing::Values(
        Fault{"NegativeRepairKits",
              [](platform::Engine& e, ZeminOlustur&) { e.prefs().setInt(keys::kRepairKits, -1); },
              "rp is -1"},
        Fault{"SpeedBetweenSteps",
              [](platform::Engine& e, ZeminOlustur&) { SimpleCarControl::hiz(e) = 12.5F; },
              "speed step 12.5"},
        Fault{"SectionPastItsTravel",
              [](platform::Engine& e, ZeminOlustur&) {
                // 1.5 is about twice the 0.737 that the autopilot treats as fully open.
                e.findObject("aracSag")->setLocalPosition({1.5F, 0.0F, 0.0F});
              },
              "aracSag at x"},
        Fault{"ObstacleLeftOnTheRoot",
              [](platform::Engine&, ZeminOlustur& c) { moveTo(*c.yol2ic->child(0), nullptr); },
              "is under the root"},
        Fault{
            "InnerObstacleOnAnOuterLane",
            [](platform::Engine&, ZeminOlustur& c) { moveTo(*c.yol2ic->child(0), c.engelaZ2d[0]); },
            "is under"},
        Fault{"TwoCoinsOnOnePosition",
              [](platform::Engine&, ZeminOlustur& c) {
                SceneObject* position = c.yol3Coinkonum->child(0);
                // The position may start with no coin or one: from one, a single move reaches 2
                // and the loop stops; from none, it takes both moves.
                for (int i = 0; i < 2 && position->childCount() < 2; ++i) {
                  moveTo(*c.yol3coinpool->child(0), position);
                }
              },
              "holds 2"},
        Fault{"CoinPoolRanDry",
              [](platform::Engine& e, ZeminOlustur& c) {
                // Each move takes the first child away, so the count falls to zero and the loop
                // ends.
                while (c.yol1coinpool->childCount() > 0) {
                  moveTo(*c.yol1coinpool->child(0), e.findObject("coinPoolmik"));
                }
              },
              "yol1coinpool ran dry"},
        Fault{"MagnetOnAnotherSegment",
              [](platform::Engine&, ZeminOlustur& c) {
                moveTo(*c.miknatisObj1[0], c.z2magnetPool[0]);
              },
              "is under z2magnetPool"}),
    [](const ::testing::TestParamInfo<Fault>& info) { return std::string(info.param.name); });

// After the scene reloads, the checker learns the new scene's pools and still catches a fault.
TEST_F(GameInvariantsTest, FollowsTheSceneAcrossAReload) {
  testing_support::GameInvariants invariants(engine());
  ASSERT_EQ(invariants.check(), "");
  run().restart();
  frames(2);
  EXPECT_EQ(invariants.check(), "");
  // The component is fetched only after the reload, because the restart replaces the scene it
  // belongs to.
  auto& conveyor = *engine().findComponent<ZeminOlustur>();
  moveTo(*conveyor.yol1dis->child(0), nullptr);
  EXPECT_NE(invariants.check().find("is under the root"), std::string::npos);
}

}  // namespace
