#pragma once

#include <array>
#include <memory>
#include <vector>

#include "platform/component.h"
#include "platform/handle.h"
#include "platform/math.h"
#include "session/game_session.h"

namespace platform {
class AudioClip;
class AudioSource;
class Label;
class Material;
class SceneObject;
}  // namespace platform

// The crash and the continue: the intact car gives way to two broken side sections that fall
// apart, the crash panel opens, and a repair kit or a rewarded video puts the car together
// again and lets it drive on through the obstacle it hit.
class Carpma : public platform::Component {
 public:
  // Loose parts per broken side section.
  static constexpr std::size_t kParts = GameSession::kCarParts;

  platform::SceneObject* miknatis = nullptr;
  platform::SceneObject* yandinPanel = nullptr;
  platform::SceneObject* yandinPanelget = nullptr;
  platform::SceneObject* loadPanel = nullptr;
  platform::SceneObject* oyuniciMenu = nullptr;
  platform::SceneObject* rpeir = nullptr;
  platform::SceneObject* yetrp = nullptr;
  // True while the reassembly runs.
  bool durum = false;
  // Each part's place in the assembled section, by part index.
  std::vector<platform::SceneObject*> sagClon;
  std::vector<platform::SceneObject*> solClon;
  platform::SceneObject* carsolA = nullptr;
  platform::SceneObject* carsagA = nullptr;
  platform::SceneObject* sagA = nullptr;
  platform::SceneObject* solA = nullptr;
  platform::SceneObject* carA = nullptr;
  std::vector<platform::SceneObject*> sagPA;
  std::vector<platform::SceneObject*> solPA;
  // Objects whose colliders let obstacles pass while a continued car drives off.
  std::vector<platform::SceneObject*> carparcaCollider;
  // Drawn black from the start of a continue until the colliders are solid again.
  std::shared_ptr<platform::Material> aracSilindir;
  // The closed local positions of the right and left side sections.
  platform::Vec3 a{0.0F};
  platform::Vec3 b{0.0F};
  platform::Label* rpText = nullptr;
  platform::SceneObject* mp5 = nullptr;
  platform::SceneObject* mp1 = nullptr;
  platform::SceneObject* mp3 = nullptr;
  std::shared_ptr<const platform::AudioClip> repairM;
  platform::AudioSource* mpFive = nullptr;
  platform::AudioSource* mpOne = nullptr;
  platform::AudioSource* mpThree = nullptr;
  platform::SceneObject* direc = nullptr;
  platform::SceneObject* rpbtn = nullptr;
  platform::SceneObject* rekbtn = nullptr;
  platform::SceneObject* rp2btn = nullptr;

  // Shared copies, so that the static parcala works without an instance.
  static platform::SceneObject*& car(platform::Engine& engine) {
    return gameSession(engine).carpma.car;
  }
  static platform::SceneObject*& sag(platform::Engine& engine) {
    return gameSession(engine).carpma.sag;
  }
  static platform::SceneObject*& sol(platform::Engine& engine) {
    return gameSession(engine).carpma.sol;
  }
  static std::array<platform::SceneObject*, kParts>& sagP(platform::Engine& engine) {
    return gameSession(engine).carpma.sagP;
  }
  static std::array<platform::SceneObject*, kParts>& solP(platform::Engine& engine) {
    return gameSession(engine).carpma.solP;
  }
  // Each part's world rotation when the scene starts.
  static std::array<platform::Quat, kParts>& rotate1(platform::Engine& engine) {
    return gameSession(engine).carpma.rotate1;
  }
  static std::array<platform::Quat, kParts>& rotate2(platform::Engine& engine) {
    return gameSession(engine).carpma.rotate2;
  }
  // The crash component of the current scene.
  static platform::Ref<Carpma>& instans(platform::Engine& engine) {
    return gameSession(engine).carpma.instans;
  }

  // The end of a rewarded video, heard through the session (the advert manager's
  // `videoClosed`): the crash component of the current scene, if any, grants the continue
  // (odulAl) or resumes the countdown (kapatildi).
  static void rewardedVideoClosed(platform::Engine& engine, bool rewarded);

  // Claims the instance, listens for the rewarded video and copies the parts into the statics.
  void awake() override;
  // Offers the repair kit and records the sections' closed places and the parts' rotations.
  void start() override;
  // Moves the parts towards their places while the reassembly runs.
  void update() override;

  // Starts the crash: the car breaks apart and the crash panel follows 1.3 s later.
  void parcalan();
  // Swaps the intact car for the broken sections.
  static void parcala(platform::Engine& engine);
  // Opens the crash panel with the continues still available in this run.
  void kaza();
  // Continues with a repair kit, or shows that none is left.
  void rpBtn();
  // Continues with a rewarded video when one is ready; otherwise the countdown runs on.
  void rekBtn();
  // A rewarded video closed after its reward: the continue is granted, with the kit that the
  // reassembly spends.
  void odulAl();
  // A rewarded video closed without its reward: the countdown resumes.
  void kapatildi();
  // Spends a repair kit (none after a video, which paid it) and starts putting the car
  // together (3.5 s).
  void topla();
  // The repaired car drives on.
  void devamEt();
  // Ends the pass-through: the listed colliders are solid again and the paint is restored.
  void colliderAc();

  [[nodiscard]] const platform::OperationTable& operations() const override;
  [[nodiscard]] std::string_view typeName() const override { return "Carpma"; }
  [[nodiscard]] std::vector<platform::WiredField> requiredFields() const override;

 private:
  // Switches the listed colliders between trigger and solid.
  void setPassThrough(bool passThrough);

  // The car's height and rotation when the scene starts, standing on the road: a repaired car
  // drives on from there.
  float rideHeight_ = 0.0F;
  platform::Quat upright_{1.0F, 0.0F, 0.0F, 0.0F};
  // A video granted the continue that the next topla carries out.
  bool videoKit_ = false;
};
