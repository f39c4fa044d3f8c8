/*
 * Sorts the car's trigger contacts by tag into coins, magnets, jumps and obstacle cuts, and passes
 * a solid "engel" contact on to Carpma. Several volumes of the car can report one object in the
 * same step, so the handlers first check whether it was already taken, by its parent, its active
 * flag or the jump flag. Pickup effects are reused copies, moved and then switched off and on to
 * restart them. The counters and the cutter and jump flags live in the session, where other
 * classes reach them without an instance.
 */
#include "contact/coin.h"

#include <string>

#include "contact/carpma.h"
#include "controls/mobile_input.h"
#include "controls/mobiletouchbas.h"
#include "core/toplu_scr.h"
#include "platform/anim/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/engine.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/saturating.h"
#include "platform/ui/widgets.h"

namespace {

constexpr float kMagnetSeconds = 10.0F;

// Objects without an animator are left alone.
void setAnimatorEnabled(platform::SceneObject* object, bool enabled) {
  if (auto* animator = object->getComponent<platform::Animator>()) {
    animator->setEnabled(enabled);
  }
}

// Flips an effect slot between its two copies.
void switchSlot(std::uint8_t& slot) { slot = slot == 0 ? 1 : 0; }

// Stops the score and the car at a tutorial marker and shows its hint gesture, once.
void raiseHint(Coin& contact, bool& raised, const char* clip) {
  // Coin keeps one flag per marker and passes it in as `raised`; setting it here is what stops the
  // same hint from coming up again.
  TopluScr::oyunBasladi(contact.engine()) = false;
  contact.geciciPanel->setActive(true);
  if (auto* hint = contact.touchKay->getComponent<platform::Animator>()) {
    hint->play(clip);
  }
  raised = true;
  // The car stands still where it is until the hint's swipe.
  contact.rbca->setKinematic(true);
}

}  // namespace

void Coin::awake() {
  // The session outlives this component, so without the reset a new run would carry on from the
  // last one's totals.
  toplananCoin(engine()) = 0;
  toplananPalm(engine()) = 0;
  toplananpTxt->setText("0");
  toplanancTxt->setText("0");
  rbca = car->getComponent<platform::RigidBody>();
  mpTwo = platform::audioSourceOf(mp2);
  mpFour = platform::audioSourceOf(mp4);
  mpOne = platform::audioSourceOf(mp1);
  mpSix = platform::audioSourceOf(mp6);
  mpThree = platform::audioSourceOf(mp3);
}

void Coin::onTriggerEnter(platform::Collider& other) {
  platform::SceneObject& hit = other.object();
  // The first matching tag wins. A jump pickup met during a boost stays in place, and an "engel"
  // trigger without fitted cutters does nothing.
  if (hit.compareTag("coin1")) {
    takeCoin(hit, sayac1, *part1, *poolC1);
  } else if (hit.compareTag("coin2")) {
    takeCoin(hit, sayac2, *part2, *poolC2);
  } else if (hit.compareTag("coin3")) {
    takeCoin(hit, sayac3, *part3, *poolC3);
  } else if (hit.compareTag("miknatis")) {
    takeMagnet(hit);
  } else if (hit.compareTag("jumping") && !jumping(engine())) {
    takeJump(hit);
  } else if (hit.compareTag("engel") && (kiricilar(engine()) || sidekir(engine()))) {
    cutObstacle(hit);
  }
  // Stands outside the chain because the hint markers carry tags of their own, which no branch
  // above matches.
  if (gosteri(engine())) {
    geciciBas(other);
  }
}

void Coin::takeCoin(platform::SceneObject& hit, std::uint8_t& slot, platform::SceneObject& effects,
                    platform::SceneObject& pool) {
  // Two of the car's volumes may report the same coin in one physics step; the first sent it
  // home already.
  if (hit.parent() == &pool) {
    return;
  }
  // Saturates, so a full counter stays at its maximum instead of wrapping to a negative number.
  toplananCoin(engine()) = platform::saturatingAdd(toplananCoin(engine()), 1);
  toplanancTxt->setText(std::to_string(toplananCoin(engine())));
  mpTwo->playOneShot(coinM);
  // Alternating the copies lets the previous burst finish when coins come close together. The slot
  // starts at 0 and flips before use, so the first coin plays child 1, the second child 0.
  switchSlot(slot);
  platform::SceneObject* effect = effects.child(slot);
  effect->setActive(false);
  coin = &hit;
  // Must come before the coin is reparented and zeroed, or the burst would play at the pool
  // instead of the pickup point.
  effect->setPosition(coin->position());
  coin->setParent(&pool);
  coin->setLocalPosition({0.0F, 0.0F, 0.0F});
  effect->setActive(true);
}

void Coin::takeMagnet(platform::SceneObject& hit) {
  if (!hit.activeInHierarchy()) {
    return;  // already taken by another of the car's volumes this step
  }
  mpFour->playOneShot(mikM);
  miknatisCollider->setActive(true);
  miknatisPart->setPosition(hit.position());
  // Hiding the pickup is also what makes a second report in the same step return early.
  hit.setActive(false);
  // Off and on again even if it was already showing, because PickupEffect restarts its burst only
  // on being enabled.
  miknatisPart->setActive(false);
  miknatisPart->setActive(true);
  invoke("mikKapa", kMagnetSeconds);
}

void Coin::takeJump(platform::SceneObject& hit) {
  mpSix->playOneShot(jumM);
  hit.setActive(false);
  // Blocks further jump pickups in onTriggerEnter; no method of Coin clears it.
  jumping(engine()) = true;
  if (auto* run = handlerGame->getComponent<TopluScr>()) {
    run->carJumping();
  }
}

void Coin::cutObstacle(platform::SceneObject& hit) {
  // The tagged collider sits on a child, so the parent is the obstacle that gets counted and
  // hidden. A collider without a parent is ignored.
  platform::SceneObject* obstacle = hit.parent();
  if (obstacle == nullptr || !obstacle->activeInHierarchy()) {
    return;  // already cut by another of the car's volumes this step
  }
  toplananPalm(engine()) = platform::saturatingAdd(toplananPalm(engine()), 1);
  mpTwo->playOneShot(palmM);
  toplananpTxt->setText(std::to_string(toplananPalm(engine())));
  switchSlot(sayacP);
  coin = obstacle;
  coin->setActive(false);
  platform::SceneObject* effect = palmiyePart->child(sayacP);
  effect->setActive(false);
  // Uses the obstacle's second child as the anchor if there is one, else the obstacle itself. A
  // marker at {0, 1, 20} with res {0, 0.5, 0} puts the effect at {0, 1.5, 20}.
  const platform::SceneObject* marker = coin->child(1);
  effect->setPosition((marker != nullptr ? marker->position() : coin->position()) + res);
  effect->setActive(true);
}

void Coin::onCollisionEnter(platform::Collider& other) {
  if (!other.object().compareTag("engel")) {
    return;
  }
  if (auto* swipes = direc->getComponent<MobileInput>()) {
    swipes->setEnabled(false);
  }
  mpOne->setMute(true);
  mpThree->setMute(true);
  mpTwo->playOneShot(engelM);
  // Copied while the car is still in place, since parcalan hides it and shows the broken sections
  // where they stand.
  carClon->setPosition(car->position());
  sag->setPosition(aracSag->position());
  sol->setPosition(aracSol->position());
  miknatisCollider->setActive(false);
  setAnimatorEnabled(aracSag, false);
  setAnimatorEnabled(aracSol, false);
  if (Carpma* crash = Carpma::instans(engine()).get()) {
    crash->parcalan();
  }
}

// A crash may have switched the magnet off before this delayed call arrives; doing it twice
// changes nothing.
void Coin::mikKapa() { miknatisCollider->setActive(false); }

// The Mobiletouchbas flags build up from marker to marker. Met in order, the first sets sagAc and
// the second adds solAc; the third clears both and sets ikisi; the fourth clears ikisi and sets
// kapa. A marker whose hint was already shown changes no flag.
void Coin::geciciBas(platform::Collider& coll) {
  const platform::SceneObject& marker = coll.object();
  if (!a && marker.compareTag("gecici1")) {
    raiseHint(*this, a, "sagKayanim");
    Mobiletouchbas::sagAc(engine()) = true;
  }
  if (!b && marker.compareTag("gecici2")) {
    raiseHint(*this, b, "solKayanim");
    Mobiletouchbas::solAc(engine()) = true;
  }
  if (!c && marker.compareTag("gecici3")) {
    raiseHint(*this, c, "yukariKayanim");
    Mobiletouchbas::sagAc(engine()) = false;
    Mobiletouchbas::solAc(engine()) = false;
    Mobiletouchbas::ikisi(engine()) = true;
  }
  if (!d && marker.compareTag("gecici4")) {
    raiseHint(*this, d, "asagiKayanim");
    Mobiletouchbas::kapa(engine()) = true;
    Mobiletouchbas::sagAc(engine()) = false;
    Mobiletouchbas::solAc(engine()) = false;
    Mobiletouchbas::ikisi(engine()) = false;
  }
}

const platform::OperationTable& Coin::operations() const {
  // Only mikKapa is listed, as the one method here that is called by name after a delay.
  static const auto table = platform::operationsOf<Coin>({{"mikKapa", &Coin::mikKapa}});
  return table;
}

// rbca and the audio sources are filled in awake, the others are wired. `coin` is left out because
// it stays null until the first pickup or cut.
std::vector<platform::WiredField> Coin::requiredFields() const {
  return {
      {"toplanancTxt", toplanancTxt},
      {"toplananpTxt", toplananpTxt},
      {"miknatisCollider", miknatisCollider},
      {"aracSag", aracSag},
      {"aracSol", aracSol},
      {"part1", part1},
      {"part2", part2},
      {"part3", part3},
      {"palmiyePart", palmiyePart},
      {"miknatisPart", miknatisPart},
      {"poolC1", poolC1},
      {"poolC2", poolC2},
      {"poolC3", poolC3},
      {"carClon", carClon},
      {"sag", sag},
      {"sol", sol},
      {"car", car},
      {"handlerGame", handlerGame},
      {"rbca", rbca},
      {"touchKay", touchKay},
      {"geciciPanel", geciciPanel},
      {"mp2", mp2},
      {"mp4", mp4},
      {"mp1", mp1},
      {"mp6", mp6},
      {"mp3", mp3},
      {"mpOne", mpOne},
      {"mpTwo", mpTwo},
      {"mpFour", mpFour},
      {"mpSix", mpSix},
      {"mpThree", mpThree},
      {"direc", direc},
  };
}
