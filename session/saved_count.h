#pragma once

#include <string_view>

#include "platform/prefs/preference_store.h"

namespace saved_count {

// Adds `amount` to the saved int `key` (a missing key counts as 0), held at the int's limits
// so a full balance or counter stays full instead of wrapping negative; returns the new value.
int add(platform::PreferenceStore& prefs, std::string_view key, int amount);

}  // namespace saved_count
