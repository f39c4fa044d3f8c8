/*
 * Lets an automation driver report on this particular game. addGameState registers named fields
 * for the `state` answer and one extra part for the `hash` answer, all of them callbacks that read
 * the engine when asked. They look objects and components up again on each call instead of keeping
 * pointers, so a scene change between two commands leaves nothing stale. Fields that depend on an
 * object or component answer null when it is absent.
 */
#include "app/game_state.h"

#include <nlohmann/json.hpp>

#include "contact/carpma.h"
#include "contact/coin.h"
#include "controls/mobile_input.h"
#include "controls/mobiletouchbas.h"
#include "core/simple_car_control.h"
#include "core/toplu_scr.h"
#include "endrun/yandin.h"
#include "platform/state_hash.h"
#include "track/zemin_olustur.h"

namespace app {
namespace {

// The panels a player can see, reported by name when open.
constexpr const char* kPanels[] = {
    "anaMenu", "geciciPanel", "oyuniciMenu", "oyuniciAyar",   "yandinPanel",     "yandiPanel",
    "store",   "setting",     "shop",        "colorEnvanter", "mekanikEnvanter", "gizlilikPanel"};

// The game's shared values and the run's own counters that `state` does not show; wiring and
// fixed settings are left out, and the objects' poses and flags the engine hashes itself.
void hashGameValues(platform::Engine& engine, platform::StateHash& hash) {
  // The order of these calls is part of the result: moving, adding or dropping one changes the
  // hash for an identical game state, so hashes from before and after such an edit cannot be
  // compared.
  hash.addBool(Coin::gosteri(engine));
  hash.addBool(Coin::kiricilar(engine));
  hash.addBool(Coin::sidekir(engine));
  hash.addBool(Coin::jumping(engine));
  hash.addBool(Yandin::a(engine));
  hash.addFloat(Yandin::s(engine));
  hash.addFloat(MobileInput::rightTime(engine));
  hash.addFloat(MobileInput::leftTime(engine));
  hash.addBool(Mobiletouchbas::solAc(engine));
  hash.addBool(Mobiletouchbas::sagAc(engine));
  hash.addBool(Mobiletouchbas::ikisi(engine));
  hash.addBool(Mobiletouchbas::kapa(engine));
  for (std::size_t i = 0; i < Carpma::kParts; ++i) {
    hash.addQuat(Carpma::rotate1(engine)[i]);
    hash.addQuat(Carpma::rotate2(engine)[i]);
  }
  // A component that is absent feeds nothing at all, here and in the two blocks below.
  if (const auto* run = engine.findComponent<TopluScr>()) {
    hash.addBool(run->durum);
    hash.addBool(run->durum2);
  }
  if (const auto* car = engine.findComponent<SimpleCarControl>()) {
    hash.addFloat(car->bas);
    hash.addFloat(car->mesafe);
  }
  if (const auto* crash = engine.findComponent<Carpma>()) {
    hash.addBool(crash->durum);
  }
}

}  // namespace

void addGameState(AutomationDriver& driver) {
  // This refers to the driver's engine, not to a local object, so the lambdas that capture it by
  // reference stay valid after this function returns.
  platform::Engine& engine = driver.engine();
  driver.addStateField("speed",
                       [&engine] { return floatForJson(SimpleCarControl::RO_speed(engine)); });
  driver.addStateField("speedStep",
                       [&engine] { return floatForJson(SimpleCarControl::hiz(engine)); });
  driver.addStateField("distance", [&engine] { return SimpleCarControl::m(engine); });
  driver.addStateField("scoring", [&engine] { return TopluScr::oyunBasladi(engine); });
  driver.addStateField("score", [&engine]() -> nlohmann::ordered_json {
    // Null means there is no run component, which keeps that case apart from a score of 0. The
    // number is wrapped in JSON because a double and nullptr share no common type.
    const auto* run = engine.findComponent<TopluScr>();
    return run != nullptr ? nlohmann::ordered_json(floatForJson(run->scr)) : nullptr;
  });
  driver.addStateField("coins", [&engine] { return Coin::toplananCoin(engine); });
  driver.addStateField("palms", [&engine] { return Coin::toplananPalm(engine); });
  driver.addStateField("car", [&engine]() -> nlohmann::ordered_json {
    const platform::SceneObject* car = engine.findObject("car");
    if (car == nullptr) {
      return nullptr;
    }
    const platform::Vec3 at = car->position();
    // A braced list of plain numbers becomes a JSON array, [x, y, z].
    return {floatForJson(at.x), floatForJson(at.y), floatForJson(at.z)};
  });
  // The side sections' local x: 0 closed, +-0.9 fully out (right positive, left negative).
  driver.addStateField("sections", [&engine]() -> nlohmann::ordered_json {
    const platform::SceneObject* right = engine.findObject("aracSag");
    const platform::SceneObject* left = engine.findObject("aracSol");
    // Both sections are needed; if one is missing the whole field is null, not half an object.
    if (right == nullptr || left == nullptr) {
      return nullptr;
    }
    // A braced list of pairs that start with a string becomes a JSON object, such as
    // {"aracSag":0.9,"aracSol":-0.9}.
    return {{"aracSag", floatForJson(right->localPosition().x)},
            {"aracSol", floatForJson(left->localPosition().x)}};
  });
  // The three ground segments' positions along the road (local z of z1, z2, z3).
  driver.addStateField("segments", [&engine]() -> nlohmann::ordered_json {
    const auto* conveyor = engine.findComponent<ZeminOlustur>();
    if (conveyor == nullptr) {
      return nullptr;
    }
    // Listed by member, not sorted by distance, so each segment keeps its slot in the answer when
    // it moves past another.
    return {floatForJson(conveyor->z1->localPosition().z),
            floatForJson(conveyor->z2->localPosition().z),
            floatForJson(conveyor->z3->localPosition().z)};
  });
  driver.addStateField("panels", [&engine] {
    // Made an array explicitly, so that with no panel open the answer is [] and not null.
    nlohmann::ordered_json open = nlohmann::ordered_json::array();
    for (const char* name : kPanels) {
      const platform::SceneObject* panel = engine.findObject(name);
      // A panel that does not exist in the scene counts as closed. Names come out in the order of
      // kPanels, not in the order of opening.
      if (panel != nullptr && panel->activeInHierarchy()) {
        open.push_back(name);
      }
    }
    return open;
  });
  driver.addHashPart([&engine](platform::StateHash& hash) { hashGameValues(engine, hash); });
}

}  // namespace app
