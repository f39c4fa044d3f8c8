#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/handle.h"
#include "platform/math.h"

namespace platform {
class Engine;
class SceneObject;
}  // namespace platform

class AdmobManager;
class AmobInter;
class Carpma;
class MobileInput;
class Mobiletouchbas;
class Panelgecis;

// What the game's components share over one session (the life of the engine they run on): the
// run's counters, the flags one component raises for another, and the single instances they
// reach each other through. A single-instance reference is claimed when it is empty or stale.
// Each component reaches its part through accessors of its own name (Coin::toplananCoin(engine)).
// Values here are the ones a launch starts with; a new engine starts a new session.
struct GameSession {
  // Loose parts per broken side section.
  static constexpr std::size_t kCarParts = 7;

  struct SimpleCarControlPart {
    float hiz = 0.0F;
    float RO_speed = 0.0F;
    double m = 0.0;
  } simpleCarControl;

  struct TopluScrPart {
    bool oyunBasladi = false;
  } topluScr;

  struct MobiletouchbasPart {
    platform::Ref<Mobiletouchbas> Instance;
    bool solAc = false;
    bool sagAc = false;
    bool ikisi = false;
    bool kapa = false;
  } mobiletouchbas;

  struct MobileInputPart {
    // How long an opened side section stays out before it closes by itself, in seconds.
    static constexpr float kNormalOpenSeconds = 1.3F;
    platform::Ref<MobileInput> Instance;
    float rightTime = kNormalOpenSeconds;
    float leftTime = kNormalOpenSeconds;
  } mobileInput;

  struct CarpmaPart {
    platform::SceneObject* car = nullptr;
    platform::SceneObject* sag = nullptr;
    platform::SceneObject* sol = nullptr;
    std::array<platform::SceneObject*, kCarParts> sagP{};
    std::array<platform::SceneObject*, kCarParts> solP{};
    std::array<platform::Quat, kCarParts> rotate1{};
    std::array<platform::Quat, kCarParts> rotate2{};
    platform::Ref<Carpma> instans;
  } carpma;

  struct CoinPart {
    bool gosteri = true;
    bool kiricilar = false;
    bool sidekir = false;
    bool jumping = false;
    std::int32_t toplananCoin = 0;
    std::int32_t toplananPalm = 0;
  } coin;

  struct YandinPart {
    bool a = false;
    float s = 0.0F;
  } yandin;

  struct PanelgecisPart {
    platform::Ref<Panelgecis> pinstance;
  } panelgecis;

  struct AdmobManagerPart {
    platform::Ref<AdmobManager> instance;
    // Who hears how a rewarded video ended (`rewarded`: watched to its end): the crash's
    // continue sets it (Carpma::rewardedVideoClosed), so the advert manager calls the crash
    // without knowing it. Nothing while no crash component has woken.
    void (*videoClosed)(platform::Engine& engine, bool rewarded) = nullptr;
  } admobManager;

  struct AmobInterPart {
    platform::Ref<AmobInter> instanAdd;
  } amobInter;
};

// The session of the game running on `engine`, made on first use.
[[nodiscard]] GameSession& gameSession(platform::Engine& engine);
