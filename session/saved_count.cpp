/*
 * Reads a saved count, adds to it and writes the sum straight back.
 */
#include "session/saved_count.h"

#include "platform/saturating.h"

namespace saved_count {

int add(platform::PreferenceStore& prefs, std::string_view key, int amount) {
  const int sum = platform::saturatingAdd(prefs.getInt(key), amount);
  prefs.setInt(key, sum);
  return sum;
}

}  // namespace saved_count
