#pragma once

#include "platform/ads/ad_settings.h"

namespace platform {
class Engine;
}  // namespace platform

class TopluScr;

namespace scenes {

// The local advert network for the game: its load and play times and the two video
// placements ("video" for the offers, "videoa" after a run), answering as `fill` says.
platform::AdvertisingSettings advertisingSettings(platform::AdFill fill);

// The advert manager, kept across scene loads, with its consent banner along the bottom of the
// screen (buttons "AcceptConsent" and "DeclineConsent"). Built in the first scene to load, so
// the manager exists before the game scene asks it for videos.
void buildAdManager(platform::Engine& engine);

// The game scene's adverts: the interstitial requester, the repair-kit video offer in the
// store panel's "storeOffers" group (the garage's `rekBtn`; `run` cancels its waiting press), and
// the free-coin offer on the results screen ("freeBtn", its payment display "freeText") wired to
// `run`. Build it after the results screen and the garage.
void buildAdverts(platform::Engine& engine, TopluScr& run);

}  // namespace scenes
