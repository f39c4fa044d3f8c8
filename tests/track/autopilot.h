#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "platform/scene_object.h"
#include "session/tuning.h"
#include "track/zemin_olustur.h"

namespace track_test {

enum class Swipe { kNone, kLeft, kRight, kUp, kDown };

// A player who reads the slots ahead and swipes in time: opens a side for an inner obstacle,
// keeps or brings it in for an outer one. It sees only what the player sees (the obstacles on
// shown segments and its own sections) and knows how long a swipe takes to act.
class Autopilot {
 public:
  // How long from the start of a swipe until the controller acts on it, seconds.
  static constexpr double kLatency = 0.06;

  Autopilot(const ZeminOlustur& conveyor, const platform::SceneObject& car,
            std::array<const platform::SceneObject*, 2> sections)
      : conveyor_(&conveyor), car_(&car), sections_(sections) {}

  // The swipe to start at game time `now`; called between frames while no swipe is under way.
  Swipe decide(double now) {
    const float z = car_->position().z;
    if (now > lastTime_) {
      speed_ = std::max(1.0F, (z - lastZ_) / static_cast<float>(now - lastTime_));
    }
    lastZ_ = z;
    lastTime_ = now;
    readRows();
    std::array<SideView, 2> view{};
    for (std::size_t side = 0; side < 2; ++side) {
      view[side] = look(side, speed_);
    }
    const Swipe swipe = choose(view, now);
    if (swipe == Swipe::kLeft || swipe == Swipe::kUp) {
      openedAt_[0] = now;
    }
    if (swipe == Swipe::kRight || swipe == Swipe::kUp) {
      openedAt_[1] = now;
    }
    return swipe;
  }

 private:
  // What the next row with something on one side asks of that side's section.
  enum class Need { kFree, kOpen, kClosed };
  struct Row {
    float z;
    std::array<Need, 2> need;  // left, right
  };
  struct SideView {
    Need need = Need::kFree;
    double contact = 1e9;  // seconds until the section's front reaches the obstacle
    double passed = 1e9;   // seconds until the section's rear has passed it
    float x = 0.0F;        // the section's distance out from closed
  };

  static constexpr float kHalfDepth = tuning::kObstacleDepth * 0.5F;
  static constexpr float kFullyOpen = 0.737F;
  // Lead for opening: the section is far enough out about 0.11 s after the controller acts.
  static constexpr double kOpenLead = 0.28;
  // A close and a fresh opening need this long before the next contact.
  static constexpr double kRenewTime = 0.4;
  // The timed closing, and how long after it starts the section still clears an inner lane.
  static constexpr double kOpenTime = 1.3;
  static constexpr double kStillOut = 0.06;
  static constexpr double kClosedEnough = 0.13;

  void readRows() {
    rows_.clear();
    for (const ZeminOlustur::NamedSlot& named : ZeminOlustur::slots()) {
      const ZeminOlustur::Slot& slot = conveyor_->*named.slot;
      if (slot[0] == nullptr || !slot[0]->activeInHierarchy()) {
        continue;
      }
      auto filled = [&](std::size_t p) {
        return slot[p]->childCount() > 0 && slot[p]->child(0)->activeInHierarchy();
      };
      Row row{slot[0]->position().z, {Need::kFree, Need::kFree}};
      row.need[0] = filled(1) ? Need::kOpen : (filled(0) ? Need::kClosed : Need::kFree);
      row.need[1] = filled(2) ? Need::kOpen : (filled(3) ? Need::kClosed : Need::kFree);
      if (row.need[0] != Need::kFree || row.need[1] != Need::kFree) {
        rows_.push_back(row);
      }
    }
    std::sort(rows_.begin(), rows_.end(), [](const Row& a, const Row& b) { return a.z < b.z; });
  }

  [[nodiscard]] SideView look(std::size_t side, float speed) const {
    const platform::SceneObject& section = *sections_[side];
    const float centre = section.position().z;
    const float half = tuning::kSectionSize.z * 0.5F;
    SideView view;
    view.x = std::abs(section.localPosition().x);
    for (const Row& row : rows_) {
      if (row.need[side] == Need::kFree || row.z + kHalfDepth < centre - half - 0.05F) {
        continue;
      }
      view.need = row.need[side];
      view.contact = (row.z - kHalfDepth - (centre + half)) / speed;
      view.passed = (row.z + kHalfDepth - (centre - half)) / speed;
      break;
    }
    return view;
  }

  Swipe choose(const std::array<SideView, 2>& view, double now) {
    std::array<bool, 2> slidingOut{};
    for (std::size_t side = 0; side < 2; ++side) {
      slidingOut[side] = view[side].x > lastX_[side] && view[side].x < kFullyOpen;
      lastX_[side] = view[side].x;
    }
    // A downward swipe while a section slides out would leave it stuck out.
    const bool mayBringIn = !slidingOut[0] && !slidingOut[1];
    // A section out where it must be in, or whose timed closing would fall inside its next
    // inner obstacle, is brought in now (the controller closes both; the other reopens).
    bool bringIn = false;
    for (std::size_t side = 0; side < 2; ++side) {
      const SideView& v = view[side];
      if (v.x == 0.0F) {
        continue;
      }
      const double closes = openedAt_[side] + kLatency + kOpenTime;
      if (v.need == Need::kClosed && closes + kClosedEnough > now + v.contact) {
        bringIn = true;
      }
      if (v.need == Need::kOpen && closes + kStillOut < now + v.passed && v.contact > kRenewTime) {
        bringIn = true;
      }
    }
    if (bringIn && mayBringIn) {
      for (std::size_t side = 0; side < 2; ++side) {
        const SideView& v = view[side];
        // Keep a side out while it is at an inner obstacle it could not reopen for, unless the
        // other side must be in just as soon.
        if (v.x > 0.0F && v.need == Need::kOpen && v.contact < kRenewTime && v.passed > 0.0) {
          const SideView& other = view[1 - side];
          if (!(other.need == Need::kClosed && other.contact < kRenewTime)) {
            bringIn = false;
          }
        }
      }
      if (bringIn) {
        return Swipe::kDown;
      }
    }
    std::array<bool, 2> open{};
    for (std::size_t side = 0; side < 2; ++side) {
      const SideView& v = view[side];
      open[side] = v.x == 0.0F && v.need == Need::kOpen && v.contact < kOpenLead + kLatency;
    }
    if (open[0] && open[1]) {
      return Swipe::kUp;
    }
    if (open[0]) {
      // Both in and the right soon wanted out too: one swipe opens both.
      const SideView& other = view[1];
      return other.x == 0.0F && other.need == Need::kOpen && other.contact < kOpenLead + 0.3
                 ? Swipe::kUp
                 : Swipe::kLeft;
    }
    if (open[1]) {
      return Swipe::kRight;
    }
    return Swipe::kNone;
  }

  const ZeminOlustur* conveyor_;
  const platform::SceneObject* car_;
  std::array<const platform::SceneObject*, 2> sections_;
  std::vector<Row> rows_;
  std::array<double, 2> openedAt_{-100.0, -100.0};
  std::array<float, 2> lastX_{};
  float lastZ_ = 0.0F;
  double lastTime_ = 1e9;  // no speed until the second call
  float speed_ = 1.0F;     // metres per second along the road
};

}  // namespace track_test
