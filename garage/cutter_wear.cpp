/*
 * Keeps a cutter pair's wear as a rising count of cuts and derives from it the marks shown and the
 * moment the pair is lost.
 */
#include "garage/cutter_wear.h"

#include "platform/engine.h"
#include "session/saved_count.h"

namespace cutter_wear {

void show(const Marks& marks, int chargesLeft) {
  marks.charge1->setActive(chargesLeft >= 1);
  marks.charge2->setActive(chargesLeft >= 2);
  marks.used1->setActive(chargesLeft < 1);
  marks.used2->setActive(chargesLeft < 2);
}

void countCut(platform::Component& trigger, const Pair& pair, const Marks& marks) {
  platform::PreferenceStore& prefs = trigger.engine().prefs();
  if (!prefs.hasKey(pair.wearKey)) {
    prefs.setInt(pair.wearKey, 1);
    show(marks, 1);
    return;
  }
  // A purchase stores 0 under this key, so a newly bought pair's first cut gives 1 here, not in
  // the branch above.
  const int cuts = saved_count::add(prefs, pair.wearKey, 1);
  if (cuts == 1) {
    show(marks, 1);
  } else if (cuts >= 2) {
    // The flag stays up until yokEt runs, so obstacles met meanwhile are still cut.
    trigger.invoke("yokEt", pair.removalSeconds);
    prefs.setInt(pair.ownedKey, 0);
    show(marks, 0);
  }
}

}  // namespace cutter_wear
