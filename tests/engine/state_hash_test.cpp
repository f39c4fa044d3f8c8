/*
 * Checks the hash used to compare engine states. The first tests pin its byte format against an
 * independent FNV-1a, so a change of field width, byte order or text framing shows up as a
 * different value. The fixture tests then hash a small scene, change one thing at a time and
 * expect a new value after each step, while the order in which saved values were written must not
 * matter.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>

#include "platform/engine.h"
#include "platform/physics/rigid_body.h"
#include "platform/state_hash.h"
#include "platform/ui/widgets.h"

namespace {

using platform::StateHash;

// FNV-1a over `bytes`, written out here from the algorithm's definition.
std::uint64_t fnv1a(std::initializer_list<std::uint8_t> bytes) {
  std::uint64_t value = 0xcbf29ce484222325ULL;
  for (const std::uint8_t byte : bytes) {
    // The xor comes before the multiplication; the other order is a different hash. Unsigned
    // overflow wraps modulo 2^64, as the algorithm requires.
    value = (value ^ byte) * 0x100000001b3ULL;
  }
  return value;
}

TEST(StateHashTest, IsFnv1aOverLittleEndianFields) {
  EXPECT_EQ(StateHash().value(), fnv1a({}));
  StateHash text;
  text.addText("ab");
  // Text enters as its length in eight bytes, lowest first, followed by its characters.
  EXPECT_EQ(text.value(), fnv1a({2, 0, 0, 0, 0, 0, 0, 0, 'a', 'b'}));
  StateHash number;
  number.addFloat(1.0F);  // 0x3f800000
  number.addBool(true);
  number.addInt(-2);
  // A float takes four bytes and a bool one. An int takes eight in two's complement, so -2 is fe
  // followed by seven ff.
  EXPECT_EQ(number.value(),
            fnv1a({0x00, 0x00, 0x80, 0x3f, 1, 0xfe, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff}));
  EXPECT_EQ(StateHash().hex(), "cbf29ce484222325");
}

TEST(StateHashTest, FloatsEnterAsTheirBitsAndTextCannotRunTogether) {
  StateHash zero;
  zero.addFloat(0.0F);
  StateHash negativeZero;
  negativeZero.addFloat(-0.0F);
  // The two zeros compare equal as floats but differ in the sign bit, so hashing by value would
  // miss this.
  EXPECT_NE(zero.value(), negativeZero.value());

  // Both sequences hold the characters a, b, c. Only the length before each text tells 2+1 from
  // 1+2.
  StateHash split;
  split.addText("ab");
  split.addText("c");
  StateHash joined;
  joined.addText("a");
  joined.addText("bc");
  EXPECT_NE(split.value(), joined.value());
}

platform::EngineConfig quiet() {
  platform::EngineConfig c;
  c.echoLog = false;
  return c;
}

void openScene(platform::Engine& engine) {
  engine.openScene("t", [](platform::Engine& e) {
    auto& panel = e.createObject("panel");
    e.createObject("label", &panel).addComponent<platform::Label>();
    e.createObject("body").addComponent<platform::RigidBody>();
  });
}

std::uint64_t hashOf(const platform::Engine& engine) {
  // A fresh hash for each reading, since a StateHash accumulates what is added to it.
  StateHash hash;
  platform::hashEngineState(engine, hash);
  return hash.value();
}

struct EngineHashTest : ::testing::Test {
  EngineHashTest() { openScene(engine); }
  [[nodiscard]] std::uint64_t hash() const { return hashOf(engine); }
  platform::Engine engine{quiet()};
};

TEST_F(EngineHashTest, IsTheSameForTheSameStateAndSeesEveryPartOfIt) {
  // Each later reading is compared with the one just before it, so a step cannot pass on the
  // strength of an earlier change.
  const std::uint64_t start = hash();
  EXPECT_EQ(hash(), start) << "reading the state changes nothing";

  platform::SceneObject& label = *engine.findObject("label");
  // A tiny move still counts, because floats are hashed bit by bit without a tolerance.
  label.setLocalPosition({0.0F, 0.0F, 1e-6F});
  const std::uint64_t moved = hash();
  EXPECT_NE(moved, start) << "a pose";

  label.setActive(false);
  const std::uint64_t hidden = hash();
  EXPECT_NE(hidden, moved) << "an active flag";

  label.getComponent<platform::Label>()->setText("7");
  const std::uint64_t relabelled = hash();
  EXPECT_NE(relabelled, hidden) << "a component's state";

  label.getComponent<platform::Label>()->setEnabled(false);
  const std::uint64_t disabled = hash();
  EXPECT_NE(disabled, relabelled) << "a component's enabled flag";

  engine.prefs().setInt("coins", 3);
  const std::uint64_t saved = hash();
  EXPECT_NE(saved, disabled) << "a saved value";
  // Same key and same number, so the stored type is what has to make the difference.
  engine.prefs().setFloat("coins", 3.0F);
  EXPECT_NE(hash(), saved) << "a saved value's type";
}

TEST_F(EngineHashTest, SavedValuesCountByKeyNotByTheOrderTheyWereWritten) {
  platform::Engine other{quiet()};
  // Both engines hold the same scene, which leaves the write order as the one thing that differs.
  openScene(other);
  engine.prefs().setInt("a", 1);
  engine.prefs().setString("b", "two");
  other.prefs().setString("b", "two");
  other.prefs().setInt("a", 1);
  EXPECT_EQ(hash(), hashOf(other));
}

}  // namespace
