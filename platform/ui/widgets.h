#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/colour.h"
#include "platform/component.h"
#include "platform/fadeable.h"

namespace platform {

// The UI widgets. Each sits on an object with a UiRect that gives its rectangle; they draw
// in scene order (a parent before its children, later siblings on top).

// A coloured rectangle, optionally showing a named image. Its alpha is its colour's alpha.
// A raycast target stops presses from reaching the elements beneath it.
class Image : public Component, public Fadeable {
 public:
  [[nodiscard]] const Colour& colour() const { return colour_; }
  void setColour(const Colour& colour) { colour_ = colour; }
  // The renderer's name of the picture to show; empty draws the plain colour.
  [[nodiscard]] const std::string& imageName() const { return imageName_; }
  void setImageName(std::string name) { imageName_ = std::move(name); }
  // Whether presses on it stop here (true by default).
  [[nodiscard]] bool raycastTarget() const { return raycastTarget_; }
  void setRaycastTarget(bool target) { raycastTarget_ = target; }

  [[nodiscard]] float alpha() const override { return colour_.a; }
  void setAlpha(float alpha) override { colour_.a = alpha; }
  [[nodiscard]] std::string_view typeName() const override { return "Image"; }
  void hashState(StateHash& hash) const override;

 private:
  Colour colour_ = Colour::white();
  std::string imageName_;
  bool raycastTarget_ = true;
};

// An Image used as a background or a screen of other elements.
class Panel : public Image {
 public:
  [[nodiscard]] std::string_view typeName() const override { return "Panel"; }
};

// Where a Label's text sits in its rectangle.
enum class TextAlignment {
  kTopLeft,
  kTop,
  kTopRight,
  kLeft,
  kCentre,
  kRight,
  kBottomLeft,
  kBottom,
  kBottomRight,
};

// Text in the element's rectangle. Labels never catch presses. Its alpha is its colour's alpha.
class Label : public Component, public Fadeable {
 public:
  Label() = default;
  explicit Label(std::string text) : text_(std::move(text)) {}

  [[nodiscard]] const std::string& text() const { return text_; }
  void setText(std::string text) { text_ = std::move(text); }
  // The glyph height in reference pixels.
  [[nodiscard]] float fontSize() const { return fontSize_; }
  void setFontSize(float size) { fontSize_ = size; }
  [[nodiscard]] const Colour& colour() const { return colour_; }
  void setColour(const Colour& colour) { colour_ = colour; }
  [[nodiscard]] TextAlignment alignment() const { return alignment_; }
  void setAlignment(TextAlignment alignment) { alignment_ = alignment; }
  [[nodiscard]] bool bold() const { return bold_; }
  void setBold(bool bold) { bold_ = bold; }
  // A rim of `colour` around every glyph, `width` reference pixels wide (0: none), so that the
  // text reads over any background.
  void setOutline(const Colour& colour, float width) {
    outlineColour_ = colour;
    outlineWidth_ = width;
  }
  [[nodiscard]] const Colour& outlineColour() const { return outlineColour_; }
  [[nodiscard]] float outlineWidth() const { return outlineWidth_; }

  [[nodiscard]] float alpha() const override { return colour_.a; }
  void setAlpha(float alpha) override { colour_.a = alpha; }
  [[nodiscard]] std::string_view typeName() const override { return "Label"; }
  void hashState(StateHash& hash) const override;

 private:
  std::string text_;
  float fontSize_ = 40.0F;
  Colour colour_ = Colour::black();
  TextAlignment alignment_ = TextAlignment::kCentre;
  bool bold_ = false;
  Colour outlineColour_ = Colour::black();
  float outlineWidth_ = 0.0F;
};

// A pressable rectangle. The UI system presses it and clicks it when a press is released over
// it; the click handlers run only while it is interactable and active in the scene. Its alpha
// multiplies the colour of its state.
class Button : public Component, public Fadeable {
 public:
  // Adds a handler run on each click, after the ones added before.
  void addOnClick(std::function<void()> handler) { onClick_.push_back(std::move(handler)); }
  // Runs the click handlers if the button is interactable and active; true if they ran.
  bool click();

  // Whether it takes presses (a button that is not interactable still stops them).
  [[nodiscard]] bool interactable() const { return interactable_; }
  void setInteractable(bool interactable) { interactable_ = interactable; }
  // True while a press holds it and the pointer is over it (drawn in the pressed colour).
  [[nodiscard]] bool pressed() const { return pressed_; }
  // Set by the UI system.
  void setPressed(bool pressed) { pressed_ = pressed; }
  // True while the keyboard / gamepad focus is on it (drawn with a halo); set by the UI system.
  [[nodiscard]] bool focused() const { return focused_; }
  void setFocused(bool focused) { focused_ = focused; }

  [[nodiscard]] const Colour& normalColour() const { return normalColour_; }
  void setNormalColour(const Colour& colour) { normalColour_ = colour; }
  [[nodiscard]] const Colour& pressedColour() const { return pressedColour_; }
  void setPressedColour(const Colour& colour) { pressedColour_ = colour; }
  [[nodiscard]] const Colour& disabledColour() const { return disabledColour_; }
  void setDisabledColour(const Colour& colour) { disabledColour_ = colour; }
  // The colour to draw now: disabled, pressed or normal, with the alpha applied.
  [[nodiscard]] Colour currentColour() const;

  [[nodiscard]] float alpha() const override { return alpha_; }
  void setAlpha(float alpha) override { alpha_ = alpha; }
  [[nodiscard]] std::string_view typeName() const override { return "Button"; }
  void hashState(StateHash& hash) const override;

 private:
  std::vector<std::function<void()>> onClick_;
  bool interactable_ = true;
  bool pressed_ = false;
  bool focused_ = false;
  Colour normalColour_ = Colour::white();
  Colour pressedColour_{0.78F, 0.78F, 0.78F, 1.0F};
  Colour disabledColour_{0.78F, 0.78F, 0.78F, 0.5F};
  float alpha_ = 1.0F;
};

// A horizontal slider: a value in [minValue, maxValue] that a press on its rectangle sets
// from the pointer's position along the track (left = min) while held. Its alpha multiplies
// its colours.
class Slider : public Component, public Fadeable {
 public:
  [[nodiscard]] float minValue() const { return minValue_; }
  [[nodiscard]] float maxValue() const { return maxValue_; }
  // Sets the range (a max below min reads as min) and clamps the value into it, notifying.
  void setRange(float minValue, float maxValue);
  [[nodiscard]] float value() const { return value_; }
  // Sets the value clamped to the range; runs the value handlers if it changed.
  void setValue(float value);
  // Sets the value clamped to the range without running the handlers.
  void setValueWithoutNotify(float value);
  // Where the value sits in the range, 0..1 (0 for an empty range).
  [[nodiscard]] float normalisedValue() const;
  // Adds a handler run with the new value after each change.
  void addOnValueChanged(std::function<void(float)> handler) {
    onValueChanged_.push_back(std::move(handler));
  }

  // Whether presses move it.
  [[nodiscard]] bool interactable() const { return interactable_; }
  void setInteractable(bool interactable) { interactable_ = interactable; }

  [[nodiscard]] const Colour& trackColour() const { return trackColour_; }
  void setTrackColour(const Colour& colour) { trackColour_ = colour; }
  [[nodiscard]] const Colour& fillColour() const { return fillColour_; }
  void setFillColour(const Colour& colour) { fillColour_ = colour; }
  [[nodiscard]] const Colour& handleColour() const { return handleColour_; }
  void setHandleColour(const Colour& colour) { handleColour_ = colour; }

  [[nodiscard]] float alpha() const override { return alpha_; }
  void setAlpha(float alpha) override { alpha_ = alpha; }
  [[nodiscard]] std::string_view typeName() const override { return "Slider"; }
  void hashState(StateHash& hash) const override;

 private:
  [[nodiscard]] float clamped(float value) const;

  float minValue_ = 0.0F;
  float maxValue_ = 1.0F;
  float value_ = 0.0F;
  std::vector<std::function<void(float)>> onValueChanged_;
  bool interactable_ = true;
  Colour trackColour_{0.3F, 0.3F, 0.3F, 1.0F};
  Colour fillColour_ = Colour::white();
  Colour handleColour_ = Colour::white();
  float alpha_ = 1.0F;
};

}  // namespace platform
