/*
 * Builds menu elements as scene objects, coloured from the shared palette or by the caller. Each
 * builder goes through `group`, which creates the object and gives it its rectangle, then adds its
 * own widget and sets the look. A button goes one step further and hangs a child label on its
 * object for the caption.
 */
#include "scenes/ui_kit.h"

#include "platform/engine.h"
#include "platform/ui/ui_rect.h"
#include "scenes/palette.h"

namespace ui_kit {

platform::SceneObject& group(platform::Engine& engine, std::string name,
                             platform::SceneObject* parent, const Place& place) {
  platform::SceneObject& object = engine.createObject(std::move(name), parent);
  // The rectangle goes on first, so a widget added to the returned object already has its size and
  // position beside it.
  object.addComponent<platform::UiRect>(place.size, place.anchor, place.offset);
  return object;
}

platform::Panel& panel(platform::Engine& engine, std::string name, platform::SceneObject* parent,
                       const Place& place, const platform::Colour& colour) {
  auto& panel = group(engine, std::move(name), parent, place).addComponent<platform::Panel>();
  panel.setColour(colour);
  return panel;
}

platform::Label& label(platform::Engine& engine, std::string name, platform::SceneObject* parent,
                       const Place& place, std::string text, float fontSize,
                       const platform::Colour& colour, platform::TextAlignment alignment,
                       bool bold) {
  auto& label =
      group(engine, std::move(name), parent, place).addComponent<platform::Label>(std::move(text));
  label.setFontSize(fontSize);
  label.setColour(colour);
  label.setAlignment(alignment);
  label.setBold(bold);
  return label;
}

// Only the two colours are given; the caption keeps the defaults of `ButtonLook`, white text at
// size 56.
ButtonLook primaryLook() { return {palette::kAccent, palette::kAccentPressed}; }
ButtonLook secondaryLook() { return {palette::kSecondary, palette::kSecondaryPressed}; }

platform::Button& button(platform::Engine& engine, std::string name, platform::SceneObject* parent,
                         const Place& place, std::string caption, const ButtonLook& look,
                         std::function<void()> onClick) {
  // Built before `name` is moved from, since its content can't be relied on afterwards.
  const std::string captionName = name + "Text";
  platform::SceneObject& object = group(engine, std::move(name), parent, place);
  auto& button = object.addComponent<platform::Button>();
  button.setNormalColour(look.normal);
  button.setPressedColour(look.pressed);
  button.setDisabledColour(palette::kDisabled);
  button.addOnClick(std::move(onClick));
  // Passing only the size leaves the anchor at the centre and the offset at zero, so the caption
  // covers the button; the whole `place` would apply the button's own offset twice.
  label(engine, captionName, &object, Place{place.size}, std::move(caption), look.fontSize,
        look.text, platform::TextAlignment::kCentre, true);
  return button;
}

platform::Slider& slider(platform::Engine& engine, std::string name, platform::SceneObject* parent,
                         const Place& place, float minValue, float maxValue, float value) {
  auto& slider = group(engine, std::move(name), parent, place).addComponent<platform::Slider>();
  slider.setRange(minValue, maxValue);
  // Set after the range, and without raising a change for a mere starting value.
  slider.setValueWithoutNotify(value);
  slider.setTrackColour(palette::kBarTrack);
  slider.setFillColour(palette::kAccent);
  slider.setHandleColour(palette::kInkLight);
  return slider;
}

}  // namespace ui_kit
