#include "controls/mobiletouchbas.h"

#include "controls/mobile_input.h"
#include "controls/swipe_gesture.h"
#include "core/saved_keys.h"
#include "core/toplu_scr.h"
#include "platform/anim/animator.h"
#include "platform/engine.h"
#include "platform/input/input.h"
#include "platform/physics/rigid_body.h"

namespace {

// The tutorial's sections always stay out this long.
constexpr float kOpenSeconds = 3.0F;
const platform::Vec2 kNoGesture{0.0F, 0.0F};

}  // namespace

void Mobiletouchbas::awake() {
  gecicieng->setActive(false);
  rb = car->getComponent<platform::RigidBody>();
  sagAc = false;
  solAc = false;
  ikisi = false;
  kapa = false;
  animSol = aracsol->getComponent<platform::Animator>();
  animSag = aracsag->getComponent<platform::Animator>();
  Instance = this;
}

void Mobiletouchbas::fixedUpdate() {
  tap = false;
  swipeLeft = false;
  swipeRight = false;
  swipeUp = false;
  swipeDown = false;

  const platform::Input* input = engine().subsystem<platform::Input>();
  if (input == nullptr) {
    return;
  }
  switch (readSwipe(*input, DEADZONE, tap, startTouch, swipeDelta)) {
    case Swipe::kNone:
      return;
    case Swipe::kLeft:
      swipeLeft = true;
      if (solAc) {
        acceptLeft();
      }
      break;
    case Swipe::kRight:
      swipeRight = true;
      if (sagAc) {
        acceptRight();
      }
      break;
    case Swipe::kUp:
      swipeUp = true;
      if (ikisi) {
        acceptUp();
      }
      break;
    case Swipe::kDown:
      swipeDown = true;
      if (kapa && d) {
        finish();
      }
      break;
  }

  // One swipe per press: the next needs a new touch or button press.
  swipeDelta = kNoGesture;
  startTouch = kNoGesture;
}

void Mobiletouchbas::acceptLeft() {
  geciciPanel->setActive(false);
  solAc = false;
  rb->setKinematic(false);
  if (aracsol->localPosition().x == 0.0F) {
    solac = true;
    animSol->play("aracSolac");
    TopluScr::oyunBasladi = true;
    aracSolGeri();
  }
}

void Mobiletouchbas::acceptRight() {
  geciciPanel->setActive(false);
  sagAc = false;
  rb->setKinematic(false);
  if (aracsag->localPosition().x == 0.0F) {
    sagac = true;
    animSag->play("aracSagac");
    TopluScr::oyunBasladi = true;
    aracSagGeri();
  }
}

void Mobiletouchbas::acceptUp() {
  // Both sections stay out until the finishing swipe: no closing is scheduled.
  geciciPanel->setActive(false);
  rb->setKinematic(false);
  if (aracsol->localPosition().x == 0.0F && aracsag->localPosition().x == 0.0F) {
    sagac = true;
    solac = true;
    TopluScr::oyunBasladi = true;
    animSag->play("aracSagac");
    animSol->play("aracSolac");
  }
}

void Mobiletouchbas::finish() {
  geciciPanel->setActive(false);
  engine().prefs().setInt(keys::kFirstRunDue, 0);
  TopluScr::oyunBasladi = true;
  gecicieng->setActive(false);
  rb->setKinematic(false);
  gerisag();
  gerisol();
  object().getComponent<MobileInput>()->setEnabled(true);
  // The tutorial is over for this scene; pending closings go with the component.
  engine().destroy(*this);
}

void Mobiletouchbas::aracSagGeri() {
  if (sagac) {
    invoke("gerisag", kOpenSeconds);
  }
}

void Mobiletouchbas::aracSolGeri() {
  if (solac) {
    invoke("gerisol", kOpenSeconds);
  }
}

void Mobiletouchbas::gerisag() {
  sagac = false;
  animSag->play("aracSagkapa");
  sagAc = false;
}

void Mobiletouchbas::gerisol() {
  solac = false;
  d = true;
  animSol->play("aracSolkapa");
  solAc = false;
}

const platform::OperationTable& Mobiletouchbas::operations() const {
  static const auto table = platform::operationsOf<Mobiletouchbas>({
      {"aracSagGeri", &Mobiletouchbas::aracSagGeri},
      {"aracSolGeri", &Mobiletouchbas::aracSolGeri},
      {"gerisag", &Mobiletouchbas::gerisag},
      {"gerisol", &Mobiletouchbas::gerisol},
  });
  return table;
}
