#pragma once

#include <array>

#include "platform/math.h"
#include "platform/ui/ui_rect.h"

// Every figure a designer tunes, in one place below the components and the scenes that use
// them. The game's fixed rules (prices, the delays of timed sequences, field defaults) stay named
// in the component that owns them.
namespace tuning {

// --- Screens ------------------------------------------------------------------------------
// The canvas every menu and panel is laid out on: the platform's portrait reference canvas.
inline constexpr platform::Vec2 kCanvas{platform::kReferenceWidth, platform::kReferenceHeight};

// --- Road ---------------------------------------------------------------------------------
// Four lanes, one per obstacle slot position: outer left, inner left, inner right, outer
// right. The car's narrow body runs between the inner lanes; nothing sits on the centre line.
inline constexpr std::array<float, 4> kLaneX = {-1.8F, -0.9F, 0.9F, 1.8F};
// Drivable width: the outer lanes plus a margin so an open section never hangs off the edge.
inline constexpr float kRoadWidth = 4.8F;
inline constexpr float kGroundThickness = 0.5F;

// --- Track --------------------------------------------------------------------------------
// Obstacle slots per segment, spaced evenly: row i sits at (i + 0.5) x length / count, so rows
// follow one another every 16.2 m on segment 1, 12.9 m on segment 2 and 13.7 m on segment 3,
// and 13.3 to 14.9 m across the joins. At the top step (20.8 m/s) a section needs about 5 m
// between two rows to change sides (it must clear one row, then slide for 0.18 s before the
// next), which leaves the player 0.4 s or more to swipe; most rows skip slots, doubling that.
inline constexpr std::array<int, 3> kSlotCounts = {16, 19, 10};
// A segment's own marker sits this far into it: the segment behind is then well behind the
// follow camera when it is moved ahead. The show marker of the next segment follows just
// after, so that segment is on the road long before the view reaches it.
inline constexpr float kSegmentMarkerZ = 16.0F;
inline constexpr float kShowMarkerZ = 20.0F;
// Markers span the road and reach above a jumping car; 2 m deep, so that even a car moving
// 2.5 m a step overlaps each one in some step.
inline constexpr platform::Vec3 kMarkerSize{6.0F, 12.0F, 2.0F};
inline constexpr float kMarkerCentreY = 4.0F;
// The conveyor's sensor rides above the car's body, where it meets nothing but the markers.
inline constexpr platform::Vec3 kSensorOffset{0.0F, 0.55F, 0.0F};
inline constexpr platform::Vec3 kSensorSize{0.3F, 0.3F, 1.0F};

// Obstacles stand on the road, 1 m tall (a section spans 0.40 to 0.76 m; a jump clears them).
// Inner ones (around x = +-0.9, half-width 0.25) meet a closed section (0.62 to 1.18) but
// neither the body (|x| < 0.45) nor an open section (from 1.52); outer ones (around +-1.8,
// half-width 0.3) meet an open section and clear a closed one by 0.32.
inline constexpr float kInnerHalfWidth = 0.25F;
inline constexpr float kOuterHalfWidth = 0.3F;
inline constexpr float kObstacleHeight = 1.0F;
inline constexpr float kObstacleDepth = 0.5F;
// Twice the largest row of each segment (12, 14 and 9 slot operations, each taking at most two
// obstacles of one kind), per kind.
inline constexpr std::array<int, 3> kObstaclePoolSizes = {24, 28, 18};

// Coins: two per lane midway between rows, at the sections' height. Radius 0.4: an inner coin
// reaches x = 0.5, past the body, and is taken by a closed section; an outer one starts at 1.4,
// beyond a closed section, and is taken by an open one.
inline constexpr int kCoinsPerLane = 2;
inline constexpr float kCoinPitch = 1.8F;
inline constexpr float kCoinHeight = 0.6F;
inline constexpr float kCoinRadius = 0.4F;
// Coins beyond the coin positions, for coins still flying to the car under a magnet.
inline constexpr int kCoinPoolMargin = 16;

// Magnets: a pickup at one of three places per segment (gap between rows, lane), centred
// kMagnetHeight above the road; the collector's reach covers all four lanes ahead of the car.
struct MagnetPlace {
  int gap;
  int lane;
};
inline constexpr std::array<std::array<MagnetPlace, 3>, 3> kMagnetPlaces = {{
    {{{4, 1}, {9, 2}, {13, 3}}},
    {{{4, 2}, {10, 0}, {15, 1}}},
    {{{2, 1}, {6, 3}, {9, 2}}},
}};
inline constexpr float kMagnetHeight = 0.7F;
inline constexpr float kMagnetRadius = 0.4F;
inline constexpr float kMagnetReach = 2.4F;
// Where pulled coins fly to, from the car's centre (the height is the holder's own 0.5).
inline constexpr platform::Vec3 kMagnetPullOffset{0.0F, 0.0F, 0.6F};

// Segment 1 is not built for the first lap: past the tutorial's hints (to z = 90) it carries a
// warm-up of one row of each kind, by slot (0 = a) and the positions filled.
struct WarmUpRow {
  int slot;
  std::array<bool, 4> filled;
};
inline constexpr std::array<WarmUpRow, 5> kWarmUpRows = {{
    {7, {false, false, true, false}},
    {9, {false, true, false, false}},
    {11, {true, false, true, false}},
    {13, {false, true, true, false}},
    {15, {true, false, false, true}},
}};

// Jump pickups on the centre line, in these gaps between rows; their trigger reaches up into
// the car's body.
inline constexpr std::array<std::array<int, 2>, 3> kJumpGaps = {{{6, 12}, {5, 14}, {5, 8}}};
inline constexpr platform::Vec3 kJumpSize{0.6F, 1.0F, 0.8F};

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

// The car's floor is a copy of the body's collider that meets only the road's ground (its
// own physics layer), so that a repaired car, whose body is a trigger while it passes through
// obstacles, still rests on the road and can never sink through it.
inline constexpr int kRoadLayer = 1;
inline constexpr int kCarFloorLayer = 2;

// --- Side sections ------------------------------------------------------------------------
// A closed section sits over its inner lane; the opening clip slides it out by 0.9 to the
// outer lane, beyond the 0.737 that counts as fully open; the closing clip brings it to 0.
inline constexpr float kSectionMountX = kLaneX[2];
inline constexpr float kSectionTravel = kLaneX[3] - kLaneX[2];
// The sections' mounts sit this far below the chassis centre, and this far back.
inline constexpr float kSectionMountY = -0.04F;
inline constexpr float kSectionMountZ = -0.1F;
inline constexpr platform::Vec3 kSectionSize{0.56F, 0.36F, 2.2F};
// A section's wedge nose, ahead of its shell; a broken section's nose part has the same place.
inline constexpr platform::Vec3 kSectionNoseAt{0.0F, -0.04F, kSectionSize.z * 0.5F + 0.2F};
inline constexpr platform::Vec3 kSectionNoseSize{kSectionSize.x, kSectionSize.y * 0.7F, 0.4F};
inline constexpr float kSectionSlideSeconds = 0.18F;

// --- Contacts -----------------------------------------------------------------------------
// The car's trigger volumes reach past its solid colliders so that fitted cutters meet an
// obstacle first: ahead by more than one physics step at the top speed (0.42 m); a section's to
// the sides by more than one physics step of its slide. The body never moves sideways, so its
// volume is no wider than the body: inner coins stay for a closed section to take. A section's
// reach (0.42 to 1.38 closed, 1.32 to 2.28 open) still misses the coins and obstacles of the
// lane it does not cover.
inline constexpr float kTriggerReachAhead = 0.8F;
inline constexpr float kTriggerReachBehind = 0.05F;
inline constexpr float kTriggerReachUp = 0.05F;
inline constexpr float kBodyReachSide = 0.0F;
inline constexpr float kSectionReachSide = 0.2F;
// Where the palm effect bursts, above the cut obstacle's marker.
inline constexpr platform::Vec3 kPalmEffectOffset{0.0F, 0.2F, 0.0F};
// The loose parts of a broken section: light, and damped so they scatter without flying far.
inline constexpr float kLoosePartMass = 8.0F;
inline constexpr float kLoosePartDrag = 1.5F;
inline constexpr float kLoosePartAngularDrag = 1.0F;
// How they fly when the section breaks: metres per second outwards per metre of a part's offset
// from the section's centre, metres per second upwards, and radians per second of tumble.
inline constexpr float kLoosePartSpread = 4.0F;
inline constexpr float kLoosePartLift = 3.0F;
inline constexpr float kLoosePartTumble = 4.0F;

// --- Cutters ------------------------------------------------------------------------------
// The front cutters sit ahead of the inner lanes (the right one at +x, the left mirrored), at
// the sections' height. Their triggers reach 2.6 ahead of the car's centre, further than any
// other volume of the car (the body's reaches 2.1, a section's 1.8), so an inner-lane obstacle
// meets them first and uses a front charge.
inline constexpr platform::Vec3 kFrontCutterAt{kLaneX[2], kSectionMountY, 1.6F};
inline constexpr platform::Vec3 kFrontCutterTriggerSize{0.7F, 0.46F, 1.2F};
inline constexpr platform::Vec3 kFrontCutterTriggerCentre{0.0F, 0.0F, 0.4F};
// The side cutters ride on the sections' outer flanks. Their triggers wrap the whole section a
// little beyond the section's own reach volume (0.25 to each side, 0.9 ahead), so any obstacle
// the section would hit, sliding out or head on, uses a side charge.
inline constexpr float kSideCutterFlankX = 0.31F;
inline constexpr platform::Vec3 kSideCutterTriggerSize{1.06F, 0.46F, 3.15F};
inline constexpr platform::Vec3 kSideCutterTriggerCentre{0.0F, 0.0F, 0.425F};

// --- Camera -------------------------------------------------------------------------------
// Behind and above, close enough that the side sections read clearly.
inline constexpr platform::Vec3 kFollowOffset{0.0F, 3.4F, -6.8F};
// Haze: clear near the car, closed before the distance at which a hidden segment is shown.
inline constexpr float kFogStart = 45.0F;
inline constexpr float kFogEnd = 130.0F;
// The menu's slow orbit of the car.
inline constexpr float kOrbitRadius = 7.0F;
inline constexpr float kOrbitHeight = 2.6F;
inline constexpr float kOrbitSeconds = 16.0F;

// --- Adverts ------------------------------------------------------------------------------
// A load of the local advert network takes about as long as a real one on a phone; an advert
// plays five seconds, short enough for a test session, long enough to read the countdown.
inline constexpr float kAdLoadSeconds = 1.5F;
inline constexpr float kAdWatchSeconds = 5.0F;
// How long a press of the repair-kit offer waits for its video before it gives up, in seconds
// of game time.
inline constexpr float kVideoWaitSeconds = 5.0F;

// --- Tutorial -----------------------------------------------------------------------------
// The tutorial road on segment 1: the four hint markers, 18 m apart, ahead of the car's start
// and short of the first jump pad (97 m). Released from standstill, the car takes about 4 s
// from one to the next, so the left section's timed closing after hint 2 comes before hint 3
// asks for both sections (and unlocks the finishing swipe).
inline constexpr std::array<float, 4> kHintMarkerZ = {36.0F, 54.0F, 72.0F, 90.0F};
// A practice obstacle stands this far past the markers of hints 1, 2 and 3, in the inner lane
// of each section that hint opens: the car is released at the marker, so the opened section is
// out while the car passes it, and a closed one would hit it.
inline constexpr float kPracticeObstacleAhead = 0.5F;

}  // namespace tuning
