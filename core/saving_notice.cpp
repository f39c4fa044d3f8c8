#include "core/saving_notice.h"

#include "platform/engine.h"

void SavingNotice::start() { show(engine().prefs().savingFails()); }

// After the updates, where this frame's writes are known; the store commits them at the end of
// the frame, so the notice follows the last commit.
void SavingNotice::lateUpdate() { show(engine().prefs().savingFails()); }

void SavingNotice::show(bool failing) {
  if (notice->activeSelf() != failing) {
    notice->setActive(failing);
  }
}

std::vector<platform::WiredField> SavingNotice::requiredFields() const {
  return {
      {"notice", notice},
  };
}
