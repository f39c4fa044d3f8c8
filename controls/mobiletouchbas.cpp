/*
 * Runs the tutorial's swipes. Code elsewhere raises a flag for the swipe that a hint accepts;
 * fixedUpdate compares each finished gesture with these flags and ignores the others. An accepted
 * swipe hides the hint, releases the car's body and marks the game as begun when it opens
 * sections. Left and right openings close by timer, and the left closing sets d, without which the
 * downward swipe cannot finish.
 */
#include "controls/mobiletouchbas.h"

#include "controls/mobile_input.h"
#include "core/toplu_scr.h"
#include "platform/anim/animator.h"
#include "platform/engine.h"
#include "platform/physics/rigid_body.h"
#include "session/saved_keys.h"

namespace {

// The tutorial's sections always stay out this long.
constexpr float kOpenSeconds = 3.0F;

}  // namespace

void Mobiletouchbas::awake() {
  gecicieng->setActive(false);
  rb = car->getComponent<platform::RigidBody>();
  // These flags live in the game session, not in this component, so values from an earlier
  // tutorial would still be there.
  sagAc(engine()) = false;
  solAc(engine()) = false;
  ikisi(engine()) = false;
  kapa(engine()) = false;
  findAnimators();
  Instance(engine()) = this;
}

void Mobiletouchbas::fixedUpdate() {
  switch (readStep()) {
    case Swipe::kNone:
      return;
    case Swipe::kLeft:
      if (solAc(engine())) {
        acceptLeft();
      }
      break;
    case Swipe::kRight:
      if (sagAc(engine())) {
        acceptRight();
      }
      break;
    case Swipe::kUp:
      if (ikisi(engine())) {
        acceptUp();
      }
      break;
    case Swipe::kDown:
      if (kapa(engine()) && d) {
        finish();
      }
      break;
  }

  // A swipe that the hint does not accept ends its gesture too, so the player has to start a new
  // drag.
  endGesture();
}

void Mobiletouchbas::acceptLeft() {
  geciciPanel->setActive(false);
  // Lowered at once, so a second left swipe does nothing until the flag is raised again.
  solAc(engine()) = false;
  rb->setKinematic(false);
  if (aracsol->localPosition().x == 0.0F) {
    solac = true;
    animSol->play("aracSolac");
    TopluScr::oyunBasladi(engine()) = true;
    aracSolGeri();
  }
}

void Mobiletouchbas::acceptRight() {
  geciciPanel->setActive(false);
  sagAc(engine()) = false;
  rb->setKinematic(false);
  // The hint and the frozen body are already dealt with above; only the opening depends on the
  // section being closed.
  if (aracsag->localPosition().x == 0.0F) {
    sagac = true;
    animSag->play("aracSagac");
    TopluScr::oyunBasladi(engine()) = true;
    aracSagGeri();
  }
}

void Mobiletouchbas::acceptUp() {
  // Both sections stay out until the finishing swipe: no closing is scheduled.
  geciciPanel->setActive(false);
  rb->setKinematic(false);
  // The flag ikisi stays raised, but a repeated swipe finds the sections away from 0 and opens
  // nothing.
  if (aracsol->localPosition().x == 0.0F && aracsag->localPosition().x == 0.0F) {
    sagac = true;
    solac = true;
    TopluScr::oyunBasladi(engine()) = true;
    animSag->play("aracSagac");
    animSol->play("aracSolac");
  }
}

void Mobiletouchbas::finish() {
  geciciPanel->setActive(false);
  // Stored in the preferences, so the end of the tutorial outlasts this scene.
  engine().prefs().setInt(keys::kFirstRunDue, 0);
  TopluScr::oyunBasladi(engine()) = true;
  gecicieng->setActive(false);
  rb->setKinematic(false);
  // Both closings are called without asking whether a section is out, unlike the downward swipe in
  // MobileInput.
  gerisag();
  gerisol();
  // MobileInput sits on the same object and takes over the swipes from here.
  if (auto* swipes = object().getComponent<MobileInput>()) {
    swipes->setEnabled(true);
  }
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
  // Closing also withdraws a right swipe that was accepted but not yet made.
  sagAc(engine()) = false;
}

void Mobiletouchbas::gerisol() {
  solac = false;
  // After an accepted left swipe this runs 3 s later; from then on a downward swipe can finish,
  // once kapa is raised.
  d = true;
  animSol->play("aracSolkapa");
  solAc(engine()) = false;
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

std::vector<platform::WiredField> Mobiletouchbas::requiredFields() const {
  std::vector<platform::WiredField> fields = SwipeController::requiredFields();
  fields.insert(fields.end(), {
                                  {"gecicieng", gecicieng},
                                  {"geciciPanel", geciciPanel},
                                  {"car", car},
                                  {"rb", rb},
                              });
  return fields;
}
