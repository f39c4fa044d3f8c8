/*
 * Converts between Euler degrees and quaternions and takes bounded steps between points or
 * rotations; the functions share no state.
 */
#include "platform/math.h"

#include <algorithm>
#include <cmath>

namespace platform {

Quat eulerDegrees(float x, float y, float z) {
  const Quat qx = glm::angleAxis(glm::radians(x), Vec3(1, 0, 0));
  const Quat qy = glm::angleAxis(glm::radians(y), Vec3(0, 1, 0));
  const Quat qz = glm::angleAxis(glm::radians(z), Vec3(0, 0, 1));
  return qy * qx * qz;
}

Vec3 toEulerDegrees(const Quat& rotation) {
  // Inverse of eulerDegrees (y * x * z order), read off the rotation matrix.
  const glm::mat3 m = glm::mat3_cast(rotation);
  // Rounding can push the sine just past 1, for which asin returns NaN.
  const float sinX = glm::clamp(-m[2][1], -1.0F, 1.0F);
  float x = std::asin(sinX);
  float y = 0.0F;
  float z = 0.0F;
  if (std::abs(sinX) < 0.9999F) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    // Within about 0.8 degrees of straight up or down, y and z turn about the same axis, so z
    // stays 0 and y carries both.
    y = std::atan2(-m[0][2], m[0][0]);
  }
  auto wrap = [](float radians) {
    float degrees = glm::degrees(radians);
    // -90 becomes 270.
    degrees = std::fmod(degrees, 360.0F);
    return degrees < 0.0F ? degrees + 360.0F : degrees;
  };
  return {wrap(x), wrap(y), wrap(z)};
}

Vec3 moveTowards(Vec3 from, Vec3 to, float maxStep) {
  const Vec3 gap = to - from;
  const float distance = glm::length(gap);
  if (distance <= maxStep || distance == 0.0F) {
    return to;
  }
  return from + gap * (maxStep / distance);
}

Quat rotateTowards(Quat from, Quat to, float maxDegrees) {
  // A quaternion and its negative are one rotation; the absolute value measures the shorter way,
  // which slerp takes too.
  const float cosHalf = std::min(1.0F, std::abs(glm::dot(from, to)));
  const float angle = glm::degrees(2.0F * std::acos(cosHalf));
  if (angle <= maxDegrees || angle == 0.0F) {
    return to;
  }
  return glm::slerp(from, to, maxDegrees / angle);
}

}  // namespace platform
