/*
 * Runs the crash panel in three stages that share two session values. Opening resets them and
 * schedules getir, getir sets the running flag, and update then counts down frame by frame until
 * it swaps this panel for yandiPanel.
 */
#include "endrun/yandin.h"

#include "core/toplu_scr.h"
#include "platform/engine.h"
#include "platform/ui/widgets.h"
#include "session/number_format.h"
#include "session/saved_keys.h"

namespace {

constexpr float kCountdownSeconds = 5.0F;
constexpr float kCountdownDelay = 0.9F;

}  // namespace

void Yandin::onEnable() {
  const bool videoUsed = engine().prefs().getInt(keys::kVideoContinueUsed) != 0;
  rp2Btn->setActive(videoUsed);
  rpBtn->setActive(!videoUsed);
  adsBtn->setActive(!videoUsed);
  // Both values live in the game session, not in this component, so each opening has to overwrite
  // what the last one left.
  s(engine()) = kCountdownSeconds;
  a(engine()) = false;
  // The continue buttons wait for the countdown, also after a continue left them showing.
  panelAc->setActive(false);
  invoke("getir", kCountdownDelay);
}

void Yandin::getir() {
  a(engine()) = true;
  panelAc->setActive(true);
  TopluScr::oyunBasladi(engine()) = false;
}

void Yandin::update() {
  // The 0.9 s before getir are not counted, so the results follow about 5.9 s after the panel
  // opens.
  if (!a(engine())) {
    return;
  }
  s(engine()) -= engine().time().deltaTime();
  timee->setText(numbers::truncated(s(engine())));
  if (s(engine()) <= 0.0F) {
    a(engine()) = false;
    object().setActive(false);
    panelAc->setActive(false);
    yandiPanel->setActive(true);
  }
}

const platform::OperationTable& Yandin::operations() const {
  static const auto table = platform::operationsOf<Yandin>({{"getir", &Yandin::getir}});
  return table;
}

std::vector<platform::WiredField> Yandin::requiredFields() const {
  return {
      {"yandiPanel", yandiPanel}, {"panelAc", panelAc}, {"rpBtn", rpBtn},
      {"adsBtn", adsBtn},         {"rp2Btn", rp2Btn},   {"timee", timee},
  };
}
