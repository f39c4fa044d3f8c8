/*
 * Runs the click and value handlers of the button and slider, and feeds the widgets' state to a
 * hash. Slider values pass through clamped, which relies on setRange keeping the maximum at or
 * above the minimum. Handlers run synchronously inside click or setValue.
 */
#include "platform/ui/widgets.h"
#include "platform/state_hash.h"

#include <algorithm>

namespace platform {

bool Button::click() {
  // Tested once, before the handlers: one that disables the button does not stop those after it.
  if (!interactable_ || !isActiveAndEnabled()) {
    return false;
  }
  // By index up to the count at the start: a handler may add handlers.
  const std::size_t count = onClick_.size();
  for (std::size_t i = 0; i < count; ++i) {
    onClick_[i]();
  }
  return true;
}

Colour Button::currentColour() const {
  Colour colour = !interactable_ ? disabledColour_ : pressed_ ? pressedColour_ : normalColour_;
  // A disabled colour with alpha 0.5 on a button faded to 0.5 is drawn at 0.25.
  colour.a *= alpha_;
  return colour;
}

float Slider::clamped(float value) const { return std::clamp(value, minValue_, maxValue_); }

void Slider::setRange(float minValue, float maxValue) {
  minValue_ = minValue;
  // std::clamp needs min <= max, so setRange(5, 2) gives the range 5..5.
  maxValue_ = std::max(minValue, maxValue);
  setValue(value_);
}

void Slider::setValue(float value) {
  const float next = clamped(value);
  if (next == value_) {
    return;
  }
  // Stored before the handlers run, so a handler that reads the slider sees the new value.
  value_ = next;
  const std::size_t count = onValueChanged_.size();
  for (std::size_t i = 0; i < count; ++i) {
    onValueChanged_[i](value_);
  }
}

void Slider::setValueWithoutNotify(float value) { value_ = clamped(value); }

float Slider::normalisedValue() const {
  const float span = maxValue_ - minValue_;
  return span > 0.0F ? (value_ - minValue_) / span : 0.0F;
}

namespace {

void hashColour(const Colour& colour, StateHash& hash) {
  hash.addFloat(colour.r);
  hash.addFloat(colour.g);
  hash.addFloat(colour.b);
  hash.addFloat(colour.a);
}

}  // namespace

void Image::hashState(StateHash& hash) const {
  hash.addText(imageName_);
  hashColour(colour_, hash);
}

void Label::hashState(StateHash& hash) const {
  hash.addText(text_);
  hashColour(colour_, hash);
}

void Button::hashState(StateHash& hash) const {
  hash.addBool(interactable_);
  hash.addBool(pressed_);
  hash.addFloat(alpha_);
}

void Slider::hashState(StateHash& hash) const {
  hash.addBool(interactable_);
  hash.addFloat(value_);
  hash.addFloat(alpha_);
}

}  // namespace platform
