/*
 * Holds one interstitial at a time: start requests it, requestControl reports whether it has
 * loaded, and ShowInters shows it without making that check itself.
 */
#include "ads/amob_inter.h"

#include "platform/ads/advertising.h"
#include "platform/engine.h"

AmobInter::~AmobInter() {
  if (interstitial != nullptr) {
    interstitial->destroy();
  }
}

void AmobInter::awake() {
  if (!instanAdd(engine()).exists()) {
    instanAdd(engine()) = this;
  }
}

void AmobInter::start() { RequestInterstitial(); }

void AmobInter::RequestInterstitial() {
  auto* ads = engine().subsystem<platform::Advertising>();
  if (ads == nullptr) {
    return;
  }
  // A repeated request destroys the earlier interstitial first, because the assignment below drops
  // this object's pointer to it.
  if (interstitial != nullptr) {
    interstitial->destroy();
  }
  interstitial = ads->mobileAds().createInterstitial(interstitialId);
  interstitial->loadAd(platform::AdRequest{});
}

bool AmobInter::requestControl() const {
  return interstitial != nullptr && interstitial->isLoaded();
}

void AmobInter::ShowInters() {
  if (interstitial != nullptr) {
    interstitial->show();
  }
}

const platform::OperationTable& AmobInter::operations() const {
  static const auto table = platform::operationsOf<AmobInter>({
      {"RequestInterstitial", &AmobInter::RequestInterstitial},
      {"ShowInters", &AmobInter::ShowInters},
  });
  return table;
}
