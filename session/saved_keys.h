#pragma once

#include <array>
#include <string>
#include <string_view>

// The names of every saved key in the preference store. Each key is written and read with
// one type only (noted per key); a missing key reads 0, 0.0 or "" unless a reader says other.
namespace keys {

// Currencies (int).
inline constexpr std::string_view kCoins = "bt";
inline constexpr std::string_view kPalms = "pm";
inline constexpr std::string_view kRepairKits = "rp";

// Progress and bests.
inline constexpr std::string_view kBestScore = "bestscr";  // int
inline constexpr std::string_view kBestDistance = "ds";    // float, display kilometres
inline constexpr std::string_view kLifetimeCoins = "top";  // int
inline constexpr std::string_view kCups = "cp";            // int, top / 100

// Run and first-run flags (int).
inline constexpr std::string_view kStartRunAtOnce = "basla";     // 1: next scene start drives
inline constexpr std::string_view kFirstRunDue = "baslangic";    // non-zero: guide and tutorial due
inline constexpr std::string_view kVideoContinueUsed = "admob";  // 1: used in this run

// Equipment (int).
inline constexpr std::string_view kFrontCutters = "front";
inline constexpr std::string_view kFrontCutterUses = "frontC";
inline constexpr std::string_view kSideCutters = "side";
inline constexpr std::string_view kSideCutterUses = "sideC";
inline constexpr std::string_view kLongRightOpening = "right";
inline constexpr std::string_view kLongLeftOpening = "left";

// Paint: the colour name applied to each part (string).
inline constexpr std::string_view kPaintCylinder = "ccs";
inline constexpr std::string_view kPaintBody = "bbs";
inline constexpr std::string_view kPaintRim = "rrs";
inline constexpr std::string_view kPaintFront = "ffs";
inline constexpr std::string_view kPaintSide = "sss";
inline constexpr std::string_view kPaintExhaust = "ees";

// Paint ownership: part prefix + colour name (e.g. "BodyGold"), value "true", tested by has-key.
inline constexpr std::array<std::string_view, 6> kPaintParts = {"Cylender", "Body", "Rim",
                                                                "Front",    "Side", "Exhaust"};
inline constexpr std::array<std::string_view, 12> kPaintColours = {
    "Yellow", "Orange", "Pink", "Green",   "Brown",  "Puple",
    "Clay",   "Gold",   "Sky",  "Magenta", "Coffee", "Hotpink"};
inline constexpr std::string_view kOwnedValue = "true";
// The ownership key of `colour` on `part`.
inline std::string paintOwnership(std::string_view part, std::string_view colour) {
  return std::string(part) + std::string(colour);
}

// Volumes (float).
inline constexpr std::string_view kOverallVolume = "ps";
inline constexpr std::string_view kEngineVolume = "ev";
inline constexpr std::string_view kMusicVolume = "mv";
inline constexpr std::string_view kEffectsVolume = "efv";

// Adverts (int).
inline constexpr std::string_view kPersonalizedAds = "ShowPersonalizedAds";
inline constexpr std::string_view kFreeCoinRest = "free";
inline constexpr std::string_view kRepairVideoRest = "rpRek";

}  // namespace keys
