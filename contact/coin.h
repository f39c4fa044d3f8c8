#pragma once

#include <cstdint>
#include <memory>

#include "platform/component.h"
#include "platform/math.h"
#include "session/game_session.h"

namespace platform {
class AudioClip;
class AudioSource;
class Label;
class RigidBody;
class SceneObject;
}  // namespace platform

// The car's contact handler: counts coins and palms, starts the magnet and the jump boost,
// cuts obstacles while cutters are fitted and hands a solid obstacle contact over to the crash.
class Coin : public platform::Component {
 public:
  platform::Label* toplanancTxt = nullptr;
  platform::Label* toplananpTxt = nullptr;
  // Always true: every trigger contact also goes to the tutorial hints.
  static bool& gosteri(platform::Engine& engine) { return gameSession(engine).coin.gosteri; }
  // Front cutters fitted.
  static bool& kiricilar(platform::Engine& engine) { return gameSession(engine).coin.kiricilar; }
  // Side cutters fitted.
  static bool& sidekir(platform::Engine& engine) { return gameSession(engine).coin.sidekir; }
  platform::SceneObject* miknatisCollider = nullptr;
  platform::SceneObject* aracSag = nullptr;
  platform::SceneObject* aracSol = nullptr;
  // Which of the two effect copies the next pickup of each kind restarts.
  std::uint8_t sayac1 = 0;
  std::uint8_t sayac2 = 0;
  std::uint8_t sayac3 = 0;
  std::uint8_t sayacP = 0;
  platform::SceneObject* part1 = nullptr;
  platform::SceneObject* part2 = nullptr;
  platform::SceneObject* part3 = nullptr;
  platform::SceneObject* palmiyePart = nullptr;
  platform::SceneObject* miknatisPart = nullptr;
  platform::SceneObject* poolC1 = nullptr;
  platform::SceneObject* poolC2 = nullptr;
  platform::SceneObject* poolC3 = nullptr;
  // The object taken last: the latest coin picked up or obstacle cut.
  platform::SceneObject* coin = nullptr;
  platform::SceneObject* carClon = nullptr;
  platform::SceneObject* sag = nullptr;
  platform::SceneObject* sol = nullptr;
  platform::SceneObject* car = nullptr;
  platform::SceneObject* handlerGame = nullptr;
  // Offset of the palm effect from the cut obstacle's marker (metres).
  platform::Vec3 res{0.0F};
  // A jump boost is running.
  static bool& jumping(platform::Engine& engine) { return gameSession(engine).coin.jumping; }
  platform::RigidBody* rbca = nullptr;
  // Tutorial hints already shown.
  bool a = false;
  bool b = false;
  bool c = false;
  bool d = false;
  platform::SceneObject* touchKay = nullptr;
  platform::SceneObject* geciciPanel = nullptr;
  // Coins and palms collected in the current run.
  static std::int32_t& toplananCoin(platform::Engine& engine) {
    return gameSession(engine).coin.toplananCoin;
  }
  static std::int32_t& toplananPalm(platform::Engine& engine) {
    return gameSession(engine).coin.toplananPalm;
  }
  platform::SceneObject* mp2 = nullptr;
  platform::SceneObject* mp4 = nullptr;
  platform::SceneObject* mp1 = nullptr;
  platform::SceneObject* mp6 = nullptr;
  platform::SceneObject* mp3 = nullptr;
  platform::AudioSource* mpOne = nullptr;
  platform::AudioSource* mpTwo = nullptr;
  platform::AudioSource* mpFour = nullptr;
  platform::AudioSource* mpSix = nullptr;
  platform::AudioSource* mpThree = nullptr;
  std::shared_ptr<const platform::AudioClip> coinM;
  std::shared_ptr<const platform::AudioClip> engelM;
  std::shared_ptr<const platform::AudioClip> mikM;
  std::shared_ptr<const platform::AudioClip> jumM;
  std::shared_ptr<const platform::AudioClip> palmM;
  platform::SceneObject* direc = nullptr;

  // Zeroes the run's counters and takes the car's body and the audio sources.
  void awake() override;
  // Pickups, cuts and the tutorial hint markers, by the other object's tag.
  void onTriggerEnter(platform::Collider& other) override;
  // A solid obstacle contact: the crash.
  void onCollisionEnter(platform::Collider& other) override;

  // Switches the magnet off (a delayed call, 10 s after a magnet pickup).
  void mikKapa();
  // The tutorial hints for a trigger contact with `coll`.
  void geciciBas(platform::Collider& coll);

  [[nodiscard]] const platform::OperationTable& operations() const override;
  [[nodiscard]] std::string_view typeName() const override { return "Coin"; }
  [[nodiscard]] std::vector<platform::WiredField> requiredFields() const override;

 private:
  // Counts a coin, restarts its effect slot at the pickup point and sends it back to `pool`.
  void takeCoin(platform::SceneObject& hit, std::uint8_t& slot, platform::SceneObject& effects,
                platform::SceneObject& pool);
  void takeMagnet(platform::SceneObject& hit);
  void takeJump(platform::SceneObject& hit);
  // Hides the obstacle whose collider is `hit` and pays a palm.
  void cutObstacle(platform::SceneObject& hit);
};
