/*
 * Plays one advert at a time on a full-screen object tree that is built on first use, then hidden
 * and shown again. open() sets the words and restarts the clock, advance() counts time until the
 * advert is watched, and close() hides the tree and reports how it ended. showing_ and watched_
 * decide which calls have an effect, so advance() and close() do nothing when no advert is up.
 */
#include "platform/ads/ad_overlay.h"

#include <cmath>
#include <utility>

#include "platform/engine.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/widgets.h"

namespace platform {
namespace {

constexpr Colour kCover{0.04F, 0.04F, 0.06F, 0.97F};
constexpr Colour kPicture{0.16F, 0.42F, 0.78F, 1.0F};
constexpr Colour kText{1.0F, 1.0F, 1.0F, 1.0F};
constexpr Colour kButton{0.25F, 0.25F, 0.28F, 1.0F};
constexpr Colour kButtonPressed{0.15F, 0.15F, 0.17F, 1.0F};
constexpr Colour kVisit{0.95F, 0.70F, 0.15F, 1.0F};
constexpr Colour kVisitPressed{0.80F, 0.55F, 0.08F, 1.0F};

SceneObject& element(Engine& engine, std::string name, SceneObject* parent, Vec2 size,
                     Vec2 anchor = {0.5F, 0.5F}, Vec2 offset = {0.0F, 0.0F}) {
  SceneObject& object = engine.createObject(std::move(name), parent);
  object.addComponent<UiRect>(size, anchor, offset);
  return object;
}

Label& text(Engine& engine, std::string name, SceneObject* parent, Vec2 size, Vec2 anchor,
            Vec2 offset, std::string words, float fontSize) {
  auto& label = element(engine, std::move(name), parent, size, anchor, offset)
                    .addComponent<Label>(std::move(words));
  label.setFontSize(fontSize);
  label.setColour(kText);
  label.setBold(true);
  return label;
}

Button& button(Engine& engine, std::string name, SceneObject* parent, Vec2 size, Vec2 anchor,
               Vec2 offset, const Colour& normal, const Colour& pressed,
               std::function<void()> onClick) {
  SceneObject& object = element(engine, std::move(name), parent, size, anchor, offset);
  auto& widget = object.addComponent<Button>();
  widget.setNormalColour(normal);
  widget.setPressedColour(pressed);
  widget.addOnClick(std::move(onClick));
  return widget;
}

}  // namespace

AdOverlay::AdOverlay(Engine& engine, float watchSeconds)
    : engine_(engine), watchSeconds_(watchSeconds) {}

void AdOverlay::build() {
  SceneObject& root = element(engine_, "adOverlay", nullptr, {kReferenceWidth, kReferenceHeight});
  root.addComponent<Panel>().setColour(kCover);
  // Later adverts use this tree again through root_ and the raw label pointers, so it has to
  // survive a scene change.
  engine_.keepAcrossLoads(root);
  root_ = &root;

  title_ =
      &text(engine_, "adTitle", &root, {1000.0F, 120.0F}, {0.5F, 1.0F}, {0.0F, -260.0F}, "", 72.0F);
  SceneObject& picture =
      element(engine_, "adPicture", &root, {900.0F, 900.0F}, {0.5F, 0.5F}, {0.0F, 60.0F});
  picture.addComponent<Panel>().setColour(kPicture);
  text(engine_, "adPictureText", &picture, {820.0F, 200.0F}, {0.5F, 0.5F}, {0.0F, 0.0F},
       "Sample advert", 80.0F);
  countdown_ = &text(engine_, "adCountdown", &root, {900.0F, 100.0F}, {0.5F, 0.5F}, {0.0F, -470.0F},
                     "", 56.0F);

  Button& close = button(engine_, "adClose", &root, {240.0F, 120.0F}, {1.0F, 1.0F},
                         {-160.0F, -110.0F}, kButton, kButtonPressed, [this] { this->close(); });
  closeCaption_ = &text(engine_, "adCloseText", &close.object(), {240.0F, 120.0F}, {0.5F, 0.5F},
                        {0.0F, 0.0F}, "", 50.0F);
  Button& visit = button(engine_, "adVisit", &root, {600.0F, 140.0F}, {0.5F, 0.0F}, {0.0F, 220.0F},
                         kVisit, kVisitPressed, [this] {
                           // Read when pressed, not when built: the one button serves each advert
                           // in turn with that advert's own callback.
                           if (callbacks_.visited) {
                             callbacks_.visited();
                           }
                         });
  text(engine_, "adVisitText", &visit.object(), {600.0F, 140.0F}, {0.5F, 0.5F}, {0.0F, 0.0F},
       "LEARN MORE", 56.0F);
  visit_ = &visit.object();
}

bool AdOverlay::open(const AdScreen& screen, AdCallbacks callbacks) {
  // Refused before anything is written, so the advert on screen keeps its words, clock and
  // callbacks.
  if (showing_) {
    return false;
  }
  // If the root has been destroyed, build() makes a new tree and replaces the raw pointers into
  // the old one with it.
  if (!root_.exists()) {
    build();
  }
  screen_ = screen;
  callbacks_ = std::move(callbacks);
  elapsed_ = 0.0F;
  // No countdown starts at -1, so the first number is always written. Without this, an advert
  // skipped at 5 and followed by another starting at 5 would leave the label unchanged.
  shownSeconds_ = -1;
  watched_ = false;
  showing_ = true;
  title_->setText(screen_.title);
  closeCaption_->setText("SKIP");
  visit_->setActive(static_cast<bool>(callbacks_.visited));
  showCountdown();
  root_->setActive(true);
  // Needs showing_ to be true already, since keepOnTop() does nothing otherwise.
  keepOnTop();
  return true;
}

void AdOverlay::advance(float seconds) {
  if (!showing_ || watched_) {
    return;
  }
  elapsed_ += seconds;
  // Reaching watchSeconds_ exactly counts as watched.
  if (elapsed_ < watchSeconds_) {
    showCountdown();
    return;
  }
  // Stops the clock, so watched is reported once per advert, and makes close() report true from
  // here on.
  watched_ = true;
  countdown_->setText(screen_.watched);
  closeCaption_->setText("CLOSE");
  if (callbacks_.watched) {
    callbacks_.watched();
  }
}

void AdOverlay::showCountdown() {
  // Rounds up, so the count falls to 1 but not to 0 while the advert plays: of 5 seconds, 0.5
  // elapsed leaves 4.5 and shows 5, and 4.2 elapsed leaves 0.8 and shows 1. The text is set only
  // when the number changes, not on each frame.
  const int left = static_cast<int>(std::ceil(watchSeconds_ - elapsed_));
  if (left != shownSeconds_) {
    shownSeconds_ = left;
    countdown_->setText(screen_.waiting + " " + std::to_string(left));
  }
}

void AdOverlay::keepOnTop() {
  SceneObject* root = root_.get();
  if (showing_ && root != nullptr && engine_.roots().back() != root) {
    root->setParent(nullptr);  // a root moved under the scene root goes last, drawn on top
  }
}

void AdOverlay::close() {
  if (!showing_) {
    return;
  }
  // Cleared before the report, because open() refuses while it is set.
  showing_ = false;
  if (SceneObject* root = root_.get()) {
    root->setActive(false);
  }
  // Taken first: the report may open the next advert.
  const AdCallbacks callbacks = std::exchange(callbacks_, {});
  if (callbacks.closed) {
    // Passed by value, so an open() made inside the report can reset watched_ without changing
    // what the handler was told.
    callbacks.closed(watched_);
  }
}

}  // namespace platform
