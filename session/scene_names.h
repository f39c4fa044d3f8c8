#pragma once

#include <string_view>

// The game's scenes by the names they are loaded with.
namespace scene_names {

inline constexpr std::string_view kLoading = "Loading";
inline constexpr std::string_view kGame = "SampleScene";

}  // namespace scene_names
