#pragma once

#include <array>

#include "platform/math.h"

// Every figure that decides how the game drives and plays, in one place.
namespace tuning {

// --- Road ---------------------------------------------------------------------------------
// The three ground segments' lengths: each recycle moves a segment by the sum of the three.
inline constexpr float kSegment1Length = 258.84F;
inline constexpr float kSegment2Length = 245.98F;
inline constexpr float kSegment3Length = 136.9F;
// Four lanes, one per obstacle slot position: outer left, inner left, inner right, outer
// right. The car's narrow body runs between the inner lanes; nothing sits on the centre line.
inline constexpr std::array<float, 4> kLaneX = {-1.8F, -0.9F, 0.9F, 1.8F};
// Drivable width: the outer lanes plus a margin so an open section never hangs off the edge.
inline constexpr float kRoadWidth = 4.8F;
inline constexpr float kGroundThickness = 0.5F;

// --- Car ----------------------------------------------------------------------------------
// Where the car starts on segment 1 (its chassis centre).
inline constexpr platform::Vec3 kCarStart{0.0F, 0.62F, 12.0F};
// A mid-size car: heavy enough that the suspension stays calm at 26 m/s.
inline constexpr float kCarMass = 1200.0F;
// Linear drag sets the cruising speed of each speed step: both rear wheels take torque
// 50 x step on wheels of radius kWheelRadius, a drive force of 2 x 50 x step / r, so the car
// settles at about 2 x 50 x step / (r x mass x drag) = 0.8 x step metres per second: 8.8 m/s at
// the start, 20.8 m/s at the top step. Every step is clearly faster and the top stays readable.
inline constexpr float kWheelRadius = 0.32F;
inline constexpr float kCarDrag = 0.326F;
// A low centre of mass keeps the jump push from pitching the car over.
inline constexpr platform::Vec3 kCentreOfMass{0.0F, -0.3F, 0.0F};
// The body (chassis collider) between the inner lanes: |x| < 0.45 clears inner obstacles
// (which start at |x| = 0.6) when the sections are out.
inline constexpr platform::Vec3 kBodySize{0.9F, 0.42F, 2.6F};
// Wheel mounts: half track, axle offsets along z, height below the chassis centre.
inline constexpr float kWheelHalfTrack = 0.36F;
inline constexpr float kFrontAxleZ = 0.85F;
inline constexpr float kRearAxleZ = -0.85F;
inline constexpr float kWheelMountY = -0.05F;
// Soft enough to soak a landing from the jump, stiff enough not to bottom out.
inline constexpr float kSuspensionDistance = 0.25F;
inline constexpr float kSuspensionSpring = 38000.0F;
inline constexpr float kSuspensionDamper = 4200.0F;
// Tyres grip well ahead and very well sideways: the car never steers and must not drift.
inline constexpr float kForwardGrip = 1.2F;
inline constexpr float kSidewaysGrip = 2.5F;

// --- Side sections ------------------------------------------------------------------------
// A closed section sits over its inner lane; the opening clip slides it out by 0.9 to the
// outer lane, beyond the 0.737 that counts as fully open; the closing clip brings it to 0.
inline constexpr float kSectionMountX = 0.9F;
inline constexpr float kSectionTravel = 0.9F;
inline constexpr platform::Vec3 kSectionSize{0.56F, 0.36F, 2.2F};
inline constexpr float kSectionSlideSeconds = 0.18F;

// --- Camera -------------------------------------------------------------------------------
// Behind and above, close enough that the side sections read clearly.
inline constexpr platform::Vec3 kFollowOffset{0.0F, 3.4F, -6.8F};
inline constexpr float kFollowSmoothSpeed = 11.0F;
// The menu's slow orbit of the car.
inline constexpr float kOrbitRadius = 7.0F;
inline constexpr float kOrbitHeight = 2.6F;
inline constexpr float kOrbitSeconds = 16.0F;

}  // namespace tuning
