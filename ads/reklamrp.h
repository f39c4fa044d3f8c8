#pragma once

#include <memory>

#include "platform/component.h"
#include "platform/routine.h"

namespace platform {
class AudioClip;
class Button;
class Label;
class SceneObject;
enum class ShowResult;
}  // namespace platform

// The repair-kit video offer of the store: a video watched to its end pays one repair kit,
// and the offer then rests for seven scene starts with network before it opens again.
class Reklamrp : public platform::Component {
 public:
  // The offer's button, and its object whose animation player holds "reklambtnanim" and
  // "reklamdusanim".
  platform::Button* rekBtnn = nullptr;
  platform::SceneObject* rekBtn = nullptr;
  // The invitation, the repair-kit picture, a notice the check always hides, and the notice
  // shown while the offer rests or there is no network.
  platform::SceneObject* watcTxt = nullptr;
  platform::SceneObject* rpImage = nullptr;
  platform::SceneObject* noTxt = nullptr;
  platform::SceneObject* rekYok = nullptr;
  // The repair-kit count, the payment sound (played on this object's audio source) and the
  // payment display, whose animation player holds "rpkazandi".
  platform::Label* rpTxt = nullptr;
  std::shared_ptr<const platform::AudioClip> rpSound;
  platform::SceneObject* rp = nullptr;

  // Hides the payment display and checks whether the offer is open.
  void start() override;

  // Opens the offer, or rests it (counting the rest while the network is reachable).
  void rekKontrol();
  // The button: the button drops away and the video is asked for 0.8 s later; nothing while
  // an earlier press still waits for its video.
  void rewardedVideoRepair();
  // Starts waiting for the video.
  void reklamBasla();
  // Waits frame by frame until the video placement is ready, then shows it; after
  // tuning::kVideoWaitSeconds without one it gives up, shows `noTxt` and opens the offer again.
  platform::Routine ShowRewardedAdRep();
  // A run starts: a press still waiting for its video gives up (no video may open over the
  // run) and the offer opens again.
  void cancelOffer();
  // Pays one repair kit for a video watched to its end.
  void HandleShowResults(platform::ShowResult result);

  [[nodiscard]] const platform::OperationTable& operations() const override;
  [[nodiscard]] std::string_view typeName() const override { return "Reklamrp"; }
  [[nodiscard]] std::vector<platform::WiredField> requiredFields() const override;

 private:
  // The press no longer waits: the button comes back up with its badge and the offer is
  // checked again.
  void endWait();
  // The badge a press takes away (child 2 of the button's face), or nullptr.
  [[nodiscard]] platform::SceneObject* badge() const;

  // A press is waiting for its video or watching it: a second press would show a second video
  // unasked, and pay twice for one rest.
  bool videoPending_ = false;
  // Counts the presses, so that a wait left behind by a cancelled press ends.
  int press_ = 0;
};
