#pragma once

#include "platform/colour.h"

// The game's colours in one place, so menus, road and car read as one design: a warm sunset
// road under a teal sky, cream panels with deep-blue type, one orange accent for actions.
namespace palette {

using platform::Colour;

inline constexpr Colour kSky{0.47F, 0.78F, 0.86F, 1.0F};
inline constexpr Colour kFog{0.72F, 0.86F, 0.88F, 1.0F};
inline constexpr Colour kAsphalt{0.22F, 0.23F, 0.27F, 1.0F};
inline constexpr Colour kLaneMark{0.95F, 0.93F, 0.85F, 1.0F};
inline constexpr Colour kKerb{0.91F, 0.36F, 0.27F, 1.0F};
inline constexpr Colour kSand{0.93F, 0.80F, 0.58F, 1.0F};
inline constexpr Colour kGrass{0.45F, 0.70F, 0.38F, 1.0F};

inline constexpr Colour kCarBody{0.93F, 0.27F, 0.22F, 1.0F};
inline constexpr Colour kCarCylinder{0.96F, 0.96F, 0.94F, 1.0F};
inline constexpr Colour kCarRim{0.75F, 0.77F, 0.80F, 1.0F};
inline constexpr Colour kCarFront{0.35F, 0.37F, 0.42F, 1.0F};
inline constexpr Colour kCarSide{0.35F, 0.37F, 0.42F, 1.0F};
inline constexpr Colour kCarExhaust{0.25F, 0.25F, 0.27F, 1.0F};
inline constexpr Colour kTyre{0.10F, 0.10F, 0.11F, 1.0F};
inline constexpr Colour kGlass{0.20F, 0.32F, 0.45F, 1.0F};

inline constexpr Colour kPanel{0.99F, 0.96F, 0.89F, 0.96F};
inline constexpr Colour kPanelDim{0.06F, 0.10F, 0.20F, 0.55F};
inline constexpr Colour kInk{0.09F, 0.16F, 0.33F, 1.0F};
inline constexpr Colour kInkLight{1.0F, 1.0F, 1.0F, 1.0F};
inline constexpr Colour kAccent{0.98F, 0.55F, 0.16F, 1.0F};
inline constexpr Colour kAccentPressed{0.86F, 0.42F, 0.08F, 1.0F};
inline constexpr Colour kSecondary{0.18F, 0.55F, 0.75F, 1.0F};
inline constexpr Colour kSecondaryPressed{0.12F, 0.42F, 0.60F, 1.0F};
inline constexpr Colour kDisabled{0.62F, 0.64F, 0.68F, 0.8F};
inline constexpr Colour kBarTrack{0.85F, 0.86F, 0.88F, 1.0F};

}  // namespace palette
