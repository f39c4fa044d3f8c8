#pragma once

#define GLM_FORCE_RADIANS
#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

namespace platform {

// World units are metres; the road runs along +z, y is up.
using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

// A rotation from Euler angles in degrees, applied z, then x, then y (yaw last).
Quat eulerDegrees(float x, float y, float z);
// The Euler angles in degrees (x, y, z) of a rotation, each in [0, 360).
Vec3 toEulerDegrees(const Quat& rotation);

// A straight step from `from` towards `to` of at most `maxStep`, never past it.
Vec3 moveTowards(Vec3 from, Vec3 to, float maxStep);
// A turn from `from` towards `to` of at most `maxDegrees`, never past it.
Quat rotateTowards(Quat from, Quat to, float maxDegrees);

}  // namespace platform
