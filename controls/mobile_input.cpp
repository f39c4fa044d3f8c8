/*
 * Drives the car's side sections from swipes, one swipe per gesture. Each physics step reads the
 * gesture; an opening swipe starts the clip and the sound and schedules a closing by name, while a
 * downward swipe closes what is fully out. The flags sagac and solac tell the closing code which
 * sections are out, and the sections' local x tells whether they may open.
 */
#include "controls/mobile_input.h"

#include "platform/anim/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/engine.h"

namespace {

// Fully open: at least this far out along local x. Compared in double, so a section resting
// at the float just below it does not count.
constexpr double kFullyOpen = 0.737;

}  // namespace

void MobileInput::awake() {
  findAnimators();
  rightTime(engine()) = GameSession::MobileInputPart::kNormalOpenSeconds;
  leftTime(engine()) = GameSession::MobileInputPart::kNormalOpenSeconds;
  Instance(engine()) = this;
  mpFive = mp5->getComponent<platform::AudioSource>();
}

void MobileInput::fixedUpdate() {
  switch (readStep()) {
    case Swipe::kNone:
      // Still inside the dead zone: the gesture stays open and is measured again next step.
      return;
    case Swipe::kLeft:
      // Opens only from exactly 0, the closed position. A swipe while the section is out or still
      // moving opens nothing, yet it uses up the gesture.
      if (aracsol->localPosition().x == 0.0F) {
        solac = true;
        animSol->play("aracSolac");
        mpFive->playOneShot(acM);
        aracSolGeri();
      }
      break;
    case Swipe::kRight:
      if (aracsag->localPosition().x == 0.0F) {
        sagac = true;
        animSag->play("aracSagac");
        mpFive->playOneShot(acM);
        aracSagGeri();
      }
      break;
    case Swipe::kDown:
      // Pending timed closings go first; otherwise a section closed here would be closed again,
      // with its sound, when its timer ran out.
      cancelInvoke();
      if (sagac && static_cast<double>(aracsag->localPosition().x) >= kFullyOpen) {
        gerisag();
      }
      // The left section slides towards negative x, so the limit is mirrored: at -0.74 it closes,
      // at -0.5 it does not.
      if (solac && static_cast<double>(aracsol->localPosition().x) <= -kFullyOpen) {
        gerisol();
      }
      break;
    case Swipe::kUp:
      // Needs both sections closed; with one of them out, an upward swipe opens neither.
      if (aracsol->localPosition().x == 0.0F && aracsag->localPosition().x == 0.0F) {
        sagac = true;
        solac = true;
        animSag->play("aracSagac");
        animSol->play("aracSolac");
        mpFive->playOneShot(acM);
        aracSolGeri();
        aracSagGeri();
      }
      break;
  }

  endGesture();
}

void MobileInput::aracSagGeri() {
  if (sagac) {
    invoke("gerisag", rightTime(engine()));
  }
}

void MobileInput::aracSolGeri() {
  if (solac) {
    invoke("gerisol", leftTime(engine()));
  }
}

// Clears the flag at once, while the section itself moves back with the clip.
void MobileInput::gerisag() {
  mpFive->playOneShot(kapaM);
  sagac = false;
  animSag->play("aracSagkapa");
}

void MobileInput::gerisol() {
  mpFive->playOneShot(kapaM);
  solac = false;
  animSol->play("aracSolkapa");
}

// The names here must match the strings passed to invoke.
const platform::OperationTable& MobileInput::operations() const {
  static const auto table = platform::operationsOf<MobileInput>({
      {"aracSagGeri", &MobileInput::aracSagGeri},
      {"aracSolGeri", &MobileInput::aracSolGeri},
      {"gerisag", &MobileInput::gerisag},
      {"gerisol", &MobileInput::gerisol},
  });
  return table;
}

std::vector<platform::WiredField> MobileInput::requiredFields() const {
  std::vector<platform::WiredField> fields = SwipeController::requiredFields();
  fields.insert(fields.end(), {
                                  {"mp5", mp5},
                                  {"mpFive", mpFive},
                              });
  return fields;
}
