#pragma once

#include <vector>

#include "platform/engine.h"
#include "platform/handle.h"
#include "platform/input/input.h"
#include "platform/math.h"
#include "platform/subsystem.h"
#include "platform/ui/widgets.h"

namespace platform {

class ModalLayer;

// Routes the primary pointer's presses to the UI. In frameInput it reads the pointer events
// that Input applied this frame, so it must be added to the engine after Input (it takes the
// Input in its constructor). The UI does not consume input: the game still reads every press.
//
// A press goes to the topmost element under it (the last in scene order) among active
// Buttons, Sliders and raycast-target Images, then to the nearest Button or Slider on that
// element or its parents; if that one is interactable it takes the press, otherwise (or when
// there is none, as on a covering panel) the press does nothing. A pressed button clicks when
// the press is released over it; a pressed slider follows the pointer along its track until
// the release.
//
// Without a pointer, a focus moves among the buttons a press could reach (moveFocus, in scene
// order) and clicks the one it is on (clickFocused). The focused button knows it, so that the
// renderer shows it; a pointer press, or the button going out of reach, takes the focus away.
//
// Active ModalLayers are kept above the scene's own roots (see ModalLayer).
class UiSystem : public Subsystem {
 public:
  UiSystem(Engine& engine, const Input& input);

  // The button holding the current press, or nullptr.
  [[nodiscard]] Button* pressedButton() const { return pressedButton_.get(); }
  // The slider following the current press, or nullptr.
  [[nodiscard]] Slider* draggedSlider() const { return draggedSlider_.get(); }
  // Clicks delivered so far, and the button of the latest one (it may be gone since).
  [[nodiscard]] long long clickCount() const { return clickCount_; }
  [[nodiscard]] Handle lastClicked() const { return lastClicked_; }

  // Keeps `layer`'s root above the scene while the layer is active (ModalLayer's awake).
  void addModalLayer(ModalLayer& layer);

  // True if a press at the button's centre would click it: it is active, interactable and
  // the topmost element there.
  [[nodiscard]] bool reachable(const Button& button) const;
  // The buttons a press could click now, in scene order.
  [[nodiscard]] std::vector<Button*> reachableButtons() const;
  // Clicks `button` as a press and release at its centre would, if it is reachable; true if
  // it clicked.
  bool clickIfReachable(Button& button);

  // The button holding the focus, or nullptr when no focus shows.
  [[nodiscard]] Button* focusedButton() const { return focused_.get(); }
  // Moves the focus `step` buttons on among the reachable ones (back when negative), wrapping
  // around; with no focus shown, forward starts at the first and back at the last.
  void moveFocus(int step);
  // Clicks the focused button; true if it clicked.
  bool clickFocused();

  void frameInput() override;
  void frameEnd() override;

 private:
  struct Target {
    Button* button = nullptr;
    Slider* slider = nullptr;
  };

  [[nodiscard]] Target targetAt(Vec2 point) const;
  void press(Vec2 point);
  void move(Vec2 point);
  void release(Vec2 point);
  void dragTo(Slider& slider, Vec2 point) const;
  void raiseModalLayers();
  void deliverClick(Button& button);
  void setFocus(Button* button);

  Engine& engine_;
  const Input& input_;
  Ref<Button> pressedButton_;
  Ref<Slider> draggedSlider_;
  Ref<Button> focused_;
  long long clickCount_ = 0;
  Handle lastClicked_;
  std::vector<Ref<ModalLayer>> modalLayers_;
};

}  // namespace platform
