/*
 * Runs the car once per physics step, in a fixed order: measure the velocity, drive the rear
 * wheels, place the four wheel models, then update the distance and the speed step. The step lives
 * in the game session and closes a loop: the distance picks the step, and the step sets the
 * torque.
 */
#include "core/simple_car_control.h"

#include "core/speed_table.h"
#include "platform/engine.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/wheel_collider.h"
#include "platform/ui/widgets.h"
#include "session/number_format.h"

namespace {
// World units per display kilometre, as a factor.
constexpr float kKilometresPerUnit = 0.01F;
// The speed label shows ten times the velocity magnitude.
constexpr float kSpeedLabelScale = 10.0F;
}  // namespace

void SimpleCarControl::start() {
  // The zero point for the distance: only travel along world z counts, and a car behind this point
  // gets a negative distance.
  bas = object().position().z;
  rbT = object().getComponent<platform::RigidBody>();
}

void SimpleCarControl::fixedUpdate() {
  RO_speed(engine()) = glm::length(rbT->velocity());
  // A velocity of 3.27 units per second becomes 32.7 and reads "32 Km/h": the fraction is cut, not
  // rounded.
  hiztxt->setText(numbers::truncated(RO_speed(engine()) * kSpeedLabelScale) + " Km/h");
  Accelerate();
  UpdateWheelPoses();
  guncelle();
}

void SimpleCarControl::Accelerate() {
  arkatekerSag->setMotorTorque(hiz(engine()) * motorForce);
  arkatekerSol->setMotorTorque(hiz(engine()) * motorForce);
}

void SimpleCarControl::UpdateWheelPoses() {
  UpdateWheelPose(*ontekerSol, *ontekerSolob);
  UpdateWheelPose(*arkatekerSol, *arkatekerSolob);
  UpdateWheelPose(*ontekerSag, *ontekerSagob);
  UpdateWheelPose(*arkatekerSag, *arkatekerSagob);
}

void SimpleCarControl::UpdateWheelPose(const platform::WheelCollider& collider,
                                       platform::SceneObject& model) {
  platform::Vec3 position{0.0F};
  platform::Quat rotation{1.0F, 0.0F, 0.0F, 0.0F};
  collider.getWorldPose(position, rotation);
  model.setPosition(position);
  model.setRotation(rotation);
}

void SimpleCarControl::guncelle() {
  mesafe = (object().position().z - bas) * kKilometresPerUnit;
  const double rounded = numbers::roundToTenths(static_cast<double>(mesafe));
  const char separator = numbers::decimalSeparator(engine());
  mesafetxt->setText(numbers::general(rounded, separator) + " Km");
  m(engine()) = rounded;
  hizimiz->setText(numbers::general(static_cast<double>(hiz(engine())), separator) + "v");
  // The ramp gets the unrounded distance: at 6.58 the label already reads 6.6 while the step is
  // still 12. The label and the torque have used the old step by now, so both follow one physics
  // step later.
  hiz(engine()) = speed_table::speedStepFor(mesafe, hiz(engine()));
}

std::vector<platform::WiredField> SimpleCarControl::requiredFields() const {
  return {
      {"hiztxt", hiztxt},
      {"mesafetxt", mesafetxt},
      {"hizimiz", hizimiz},
      {"ontekerSol", ontekerSol},
      {"arkatekerSag", arkatekerSag},
      {"arkatekerSol", arkatekerSol},
      {"ontekerSag", ontekerSag},
      {"ontekerSolob", ontekerSolob},
      {"ontekerSagob", ontekerSagob},
      {"arkatekerSolob", arkatekerSolob},
      {"arkatekerSagob", arkatekerSagob},
      {"rbT", rbT},
  };
}
