/*
 * Turns pointer events into button clicks and slider drags, and lets code click or step focus
 * through the buttons a pointer could reach. Each frame first raises the modal layers, then drops
 * a stale focus, then handles events in order, because hit testing follows root order. targetAt is
 * the shared hit test: presses, releases and reachability all use it, so focus clicks obey the
 * same blocking as the pointer. The pressed button, dragged slider and focus persist between
 * frames and are tested for null at each use.
 */
#include "platform/ui/ui_system.h"

#include <algorithm>
#include <iterator>

#include "platform/ui/modal_layer.h"
#include "platform/ui/ui_rect.h"

namespace platform {
namespace {

// An enabled raycast image counts even without a button, which is how a plain panel blocks what
// lies under it.
bool catchesPresses(const SceneObject& object) {
  const auto* button = object.getComponent<Button>();
  const auto* slider = object.getComponent<Slider>();
  const auto* image = object.getComponent<Image>();
  return (button != nullptr && button->isActiveAndEnabled()) ||
         (slider != nullptr && slider->isActiveAndEnabled()) ||
         (image != nullptr && image->isActiveAndEnabled() && image->raycastTarget());
}

// The last object in scene order, within `object`'s subtree, that catches a press at `point`.
void findTopmost(SceneObject& object, Vec2 point, const Screen& screen, SceneObject*& topmost) {
  if (!object.activeInHierarchy()) {
    return;
  }
  if (const auto* rect = object.getComponent<UiRect>();
      rect != nullptr && catchesPresses(object) && rect->screenRect(screen).contains(point)) {
    // Later matches overwrite earlier ones, so a child beats its parent and a later sibling beats
    // an earlier one. Children are visited even when the point misses the parent's rectangle.
    topmost = &object;
  }
  for (SceneObject* child : object.children()) {
    findTopmost(*child, point, screen, topmost);
  }
}

void collectButtons(SceneObject& object, std::vector<Button*>& buttons) {
  if (!object.activeInHierarchy()) {
    return;
  }
  if (auto* button = object.getComponent<Button>(); button != nullptr) {
    buttons.push_back(button);
  }
  for (SceneObject* child : object.children()) {
    collectButtons(*child, buttons);
  }
}

bool overElement(const Component& element, const Screen& screen, Vec2 point) {
  const auto* rect = element.object().getComponent<UiRect>();
  return rect != nullptr && rect->screenRect(screen).contains(point);
}

}  // namespace

UiSystem::UiSystem(Engine& engine, const Input& input) : engine_(engine), input_(input) {}

void UiSystem::addModalLayer(ModalLayer& layer) { modalLayers_.emplace_back(&layer); }

void UiSystem::frameInput() {
  // A scene loaded last frame, or a layer shown since, must not let presses slip beneath it.
  raiseModalLayers();
  if (Button* focused = focused_.get(); focused != nullptr && !reachable(*focused)) {
    setFocus(nullptr);
  }
  for (const PointerEvent& event : input_.pointerEvents()) {
    switch (event.kind) {
      case PointerEvent::Kind::kPress:
        setFocus(nullptr);  // pointing again: the focus has done its job
        press(event.position);
        break;
      case PointerEvent::Kind::kMove:
        move(event.position);
        break;
      case PointerEvent::Kind::kRelease:
        release(event.position);
        break;
      case PointerEvent::Kind::kCancel:
        // Cancelling clears the press without a click; a dragged slider keeps the value it had
        // reached.
        if (Button* button = pressedButton_.get()) {
          button->setPressed(false);
        }
        pressedButton_.reset();
        draggedSlider_.reset();
        break;
    }
  }
}

void UiSystem::frameEnd() { raiseModalLayers(); }

void UiSystem::raiseModalLayers() {
  // Destroyed layers go first because the loop below dereferences every entry.
  std::erase_if(modalLayers_, [](const Ref<ModalLayer>& layer) { return !layer.exists(); });
  for (const Ref<ModalLayer>& layer : modalLayers_) {
    if (!layer->object().activeInHierarchy()) {
      continue;
    }
    SceneObject* root = &layer->object();
    while (root->parent() != nullptr) {
      root = root->parent();
    }
    const std::vector<SceneObject*>& roots = engine_.roots();
    const auto above = std::find(roots.begin(), roots.end(), root) + 1;
    // True for an empty range too, so a root that is already last is left where it is.
    if (std::all_of(above, roots.end(),
                    [this](const SceneObject* other) { return engine_.keptAcrossLoads(*other); })) {
      continue;
    }
    // Moved last (a root moved under the scene root goes last), with the kept roots that were
    // above it moved after it in their order.
    std::vector<SceneObject*> kept;
    // Copied before any setParent call, since those reorder the list being read. With roots layer,
    // scene, advert and only the advert kept, the moves give scene, advert, layer and then scene,
    // layer, advert.
    std::copy_if(above, roots.end(), std::back_inserter(kept),
                 [this](const SceneObject* other) { return engine_.keptAcrossLoads(*other); });
    root->setParent(nullptr);
    for (SceneObject* other : kept) {
      other->setParent(nullptr);
    }
  }
}

UiSystem::Target UiSystem::targetAt(Vec2 point) const {
  SceneObject* topmost = nullptr;
  for (SceneObject* root : engine_.roots()) {
    findTopmost(*root, point, input_.screen(), topmost);
  }
  // Climbing from the hit object lets an image inside a button press that button. If no ancestor
  // has an enabled control, the empty target swallows the press.
  for (const SceneObject* node = topmost; node != nullptr; node = node->parent()) {
    if (auto* button = node->getComponent<Button>();
        button != nullptr && button->isActiveAndEnabled()) {
      return {button, nullptr};
    }
    if (auto* slider = node->getComponent<Slider>();
        slider != nullptr && slider->isActiveAndEnabled()) {
      return {nullptr, slider};
    }
  }
  return {};
}

void UiSystem::press(Vec2 point) {
  const Target target = targetAt(point);
  // Interactability is tested here and not in targetAt, so a disabled control still blocks those
  // beneath it.
  if (target.button != nullptr && target.button->interactable()) {
    pressedButton_ = target.button;
    target.button->setPressed(true);
  } else if (target.slider != nullptr && target.slider->interactable()) {
    draggedSlider_ = target.slider;
    dragTo(*target.slider, point);
  }
}

void UiSystem::move(Vec2 point) {
  if (Button* button = pressedButton_.get()) {
    // Only the pressed look changes; the button stays remembered, so sliding back onto it and
    // releasing still clicks.
    button->setPressed(overElement(*button, input_.screen(), point));
  }
  if (Slider* slider = draggedSlider_.get()) {
    dragTo(*slider, point);
  }
}

void UiSystem::release(Vec2 point) {
  if (Slider* slider = draggedSlider_.get()) {
    dragTo(*slider, point);
  }
  draggedSlider_.reset();
  // The press state is cleared before the click is delivered, so code run by the click finds no
  // press in progress.
  Button* button = pressedButton_.get();
  pressedButton_.reset();
  if (button == nullptr) {
    return;
  }
  button->setPressed(false);
  // Being over the rectangle is not enough: the button must still be the target, not covered by
  // something else.
  if (targetAt(point).button == button) {
    deliverClick(*button);
  }
}

void UiSystem::deliverClick(Button& button) {
  // Taken before click(), so recording it does not need the button afterwards.
  const Handle clicked = button.handle();
  if (button.click()) {
    ++clickCount_;
    lastClicked_ = clicked;
  }
}

bool UiSystem::reachable(const Button& button) const {
  if (!button.isActiveAndEnabled() || !button.interactable()) {
    return false;
  }
  const auto* rect = button.object().getComponent<UiRect>();
  // Only the centre is probed, so a button whose centre is covered is unreachable even if its
  // edges show.
  return rect != nullptr && targetAt(rect->screenRect(input_.screen()).centre()).button == &button;
}

std::vector<Button*> UiSystem::reachableButtons() const {
  std::vector<Button*> buttons;
  for (SceneObject* root : engine_.roots()) {
    collectButtons(*root, buttons);
  }
  std::erase_if(buttons, [this](const Button* button) { return !reachable(*button); });
  return buttons;
}

bool UiSystem::clickIfReachable(Button& button) {
  if (!reachable(button)) {
    return false;
  }
  // deliverClick returns nothing; a changed count shows that click() accepted.
  const long long before = clickCount_;
  deliverClick(button);
  return clickCount_ != before;
}

void UiSystem::moveFocus(int step) {
  const std::vector<Button*> buttons = reachableButtons();
  if (buttons.empty() || step == 0) {
    return;
  }
  const auto count = static_cast<long long>(buttons.size());
  const auto at = std::find(buttons.begin(), buttons.end(), focused_.get());
  long long index = 0;
  if (at != buttons.end()) {
    // The remainder keeps the sign in C++, so count is added back: with 3 buttons, index 0 and
    // step -1, (-1 + 3) % 3 gives 2.
    index = ((at - buttons.begin() + step) % count + count) % count;
  } else {
    // With no listed button focused, a forward step starts at the first and a backward step at the
    // last.
    index = step > 0 ? 0 : count - 1;
  }
  setFocus(buttons[static_cast<std::size_t>(index)]);
}

bool UiSystem::clickFocused() {
  Button* focused = focused_.get();
  return focused != nullptr && clickIfReachable(*focused);
}

void UiSystem::setFocus(Button* button) {
  if (Button* previous = focused_.get()) {
    previous->setFocused(false);
  }
  focused_.reset();
  if (button != nullptr) {
    focused_ = button;
    button->setFocused(true);
  }
}

void UiSystem::dragTo(Slider& slider, Vec2 point) const {
  if (!slider.interactable() || !slider.isActiveAndEnabled()) {
    return;
  }
  const auto* rect = slider.object().getComponent<UiRect>();
  if (rect == nullptr) {
    return;
  }
  const PixelRect track = rect->screenRect(input_.screen());
  // A track starting at 100 and 200 wide puts x = 150 at 0.25, which is 2.5 on a 0 to 10 slider.
  // Points past the ends clamp, and a zero width gives the minimum instead of dividing by zero.
  const float along =
      track.size.x > 0.0F ? std::clamp((point.x - track.min.x) / track.size.x, 0.0F, 1.0F) : 0.0F;
  slider.setValue(slider.minValue() + along * (slider.maxValue() - slider.minValue()));
}

}  // namespace platform
