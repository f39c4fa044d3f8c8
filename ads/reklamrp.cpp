/*
 * Pays one repair kit for a watched video and rations the offer with a counter kept in the
 * preference store. A press goes through rewardedVideoRepair, a short delay and reklamBasla to the
 * waiting routine, which shows the video and passes its result to HandleShowResults. videoPending_
 * bars a second press meanwhile, and press_ tells the routine whether its own press is still the
 * current one.
 */
#include "ads/reklamrp.h"

#include <string>

#include "platform/ads/advertising.h"
#include "platform/anim/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/engine.h"
#include "platform/system/system_services.h"
#include "platform/ui/widgets.h"
#include "session/saved_count.h"
#include "session/saved_keys.h"
#include "session/tuning.h"

namespace {

// The offer opens once the rest counter is above this.
constexpr int kRestChecks = 7;
constexpr float kVideoDelay = 0.8F;
constexpr std::string_view kPlacement = "video";

// An object without an animator is left as it is, but the object itself must not be null.
void play(platform::SceneObject* object, std::string_view clip) {
  if (auto* player = object->getComponent<platform::Animator>()) {
    player->play(clip);
  }
}

}  // namespace

void Reklamrp::start() {
  rp->setActive(false);
  rekKontrol();
}

void Reklamrp::rekKontrol() {
  play(rekBtn, "reklambtnanim");

  const auto* system = engine().subsystem<platform::SystemServices>();
  const bool online = system != nullptr && system->network().reachable();
  platform::PreferenceStore& prefs = engine().prefs();
  bool available = false;
  if (online) {
    // The counter moves only while the offer is closed and the network reachable. A payment sets
    // it to 0 and checks at once, which makes it 1; the next seven checks read 1 to 7 and stay
    // closed, and the eighth reads 8 and opens. A missing key counts as open.
    if (!prefs.hasKey(keys::kRepairVideoRest) ||
        prefs.getInt(keys::kRepairVideoRest) > kRestChecks) {
      available = true;
    } else {
      saved_count::add(prefs, keys::kRepairVideoRest, 1);
    }
  }

  rekBtnn->setInteractable(available);
  rpImage->setActive(available);
  watcTxt->setActive(available);
  noTxt->setActive(false);
  rekYok->setActive(!available);
}

void Reklamrp::rewardedVideoRepair() {
  if (videoPending_) {
    return;
  }
  videoPending_ = true;
  ++press_;
  play(rekBtn, "reklamdusanim");
  if (platform::SceneObject* badge = this->badge()) {
    badge->setActive(false);
  }
  invoke("reklamBasla", kVideoDelay);
}

void Reklamrp::reklamBasla() { startRoutine(ShowRewardedAdRep()); }

platform::Routine Reklamrp::ShowRewardedAdRep() {
  // Suppose press 1 is cancelled, which makes press_ 2, and a new press makes it 3: a routine
  // still holding 1 then ends, although videoPending_ is true again.
  const int press = press_;
  float waited = 0.0F;
  while (videoPending_ && press == press_) {
    if (waited >= tuning::kVideoWaitSeconds) {
      endWait();
      // Shown after endWait, because the rekKontrol call in there hides this notice.
      noTxt->setActive(true);
      co_return;
    }
    auto* ads = engine().subsystem<platform::Advertising>();
    if (ads != nullptr && ads->videoAds().isReady(kPlacement)) {
      // The offer may be gone (its scene unloaded) by the time the video ends.
      const platform::Ref<Reklamrp> self(this);
      ads->videoAds().show(kPlacement, {[self](platform::ShowResult result) {
                             if (Reklamrp* offer = self.get()) {
                               offer->videoPending_ = false;
                               offer->HandleShowResults(result);
                             }
                           }});
      co_return;
    }
    co_await platform::nextFrame();
    waited += engine().time().deltaTime();
  }
}

void Reklamrp::cancelOffer() {
  if (!videoPending_) {
    return;
  }
  // Both stages are covered: cancelInvoke stops a start that is still delayed, and the new press_
  // set in endWait ends a routine already waiting.
  cancelInvoke();
  endWait();
}

void Reklamrp::endWait() {
  videoPending_ = false;
  ++press_;
  if (platform::SceneObject* badge = this->badge()) {
    badge->setActive(true);
  }
  rekKontrol();
}

platform::SceneObject* Reklamrp::badge() const {
  platform::SceneObject* face = rekBtn->child(0);
  return face != nullptr ? face->child(2) : nullptr;
}

void Reklamrp::HandleShowResults(platform::ShowResult result) {
  if (result != platform::ShowResult::kFinished) {
    return;
  }
  rp->setActive(true);
  play(rp, "rpkazandi");
  if (auto* source = object().getComponent<platform::AudioSource>()) {
    source->playOneShot(rpSound);
  }
  platform::PreferenceStore& prefs = engine().prefs();
  prefs.setInt(keys::kRepairVideoRest, 0);
  rpTxt->setText(std::to_string(saved_count::add(prefs, keys::kRepairKits, 1)));
  rekKontrol();
}

const platform::OperationTable& Reklamrp::operations() const {
  static const auto table = platform::operationsOf<Reklamrp>({
      {"rekKontrol", &Reklamrp::rekKontrol},
      {"rewardedVideoRepair", &Reklamrp::rewardedVideoRepair},
      {"reklamBasla", &Reklamrp::reklamBasla},
  });
  return table;
}

std::vector<platform::WiredField> Reklamrp::requiredFields() const {
  return {
      {"rekBtnn", rekBtnn}, {"rekBtn", rekBtn}, {"watcTxt", watcTxt}, {"rpImage", rpImage},
      {"noTxt", noTxt},     {"rekYok", rekYok}, {"rpTxt", rpTxt},     {"rp", rp},
  };
}
