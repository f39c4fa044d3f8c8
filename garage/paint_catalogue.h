#pragma once

#include <array>
#include <string_view>

#include "session/saved_keys.h"

// The paint shop's parts and colours. Each colour's operation (its button's name), saved name, code
// and price text, in the order of the colour table that turns saved names back into colours.
namespace paint {

struct ColourOffer {
  std::string_view operation;
  std::string_view name;
  std::string_view code;
  std::string_view price;
};

inline constexpr std::array<ColourOffer, 12> kColours = {{
    {"yellow", keys::kPaintColours[0], "#D6E000", "50"},
    {"orange", keys::kPaintColours[1], "#E09000", "50"},
    {"pink", keys::kPaintColours[2], "#FF7EC6", "100"},
    {"green", keys::kPaintColours[3], "#26E000", "200"},
    {"brown", keys::kPaintColours[4], "#672C00", "200"},
    {"purple", keys::kPaintColours[5], "#CA017C", "400"},
    {"clay", keys::kPaintColours[6], "#996633", "500"},
    {"gold", keys::kPaintColours[7], "#FFD200", "800"},
    {"sky", keys::kPaintColours[8], "#6DFFE9", "1000"},
    {"magenta", keys::kPaintColours[9], "#650065", "1000"},
    {"coffee", keys::kPaintColours[10], "#461400", "1500"},
    {"hotpink", keys::kPaintColours[11], "#FF4CA5", "1500"},
}};

// The six parts as the part list labels them (the colour buttons read the label back): cylinder,
// body, rim, front cutters, side cutters, exhaust.
inline constexpr std::array<std::string_view, 6> kPartLabels = {
    "Cylender", "Body", "Rim", "Front Cutters", "Side Cutters", "Exhaust"};

}  // namespace paint
