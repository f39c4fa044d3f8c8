#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/colour.h"
#include "platform/math.h"
#include "platform/ui/widgets.h"

namespace platform {
class Engine;
class SceneObject;
}  // namespace platform

// Small builders for the menus: each makes one named UI object laid out on the game's canvas
// (tuning::kCanvas), relative to its parent, with the game's look.
namespace ui_kit {

// Where an element sits: its size, the parent's anchor point (0..1) and an offset in pixels.
struct Place {
  platform::Vec2 size{100.0F, 100.0F};
  platform::Vec2 anchor{0.5F, 0.5F};
  platform::Vec2 offset{0.0F, 0.0F};
};

// An empty element that groups others.
platform::SceneObject& group(platform::Engine& engine, std::string name,
                             platform::SceneObject* parent, const Place& place);
// A coloured rectangle.
platform::Panel& panel(platform::Engine& engine, std::string name, platform::SceneObject* parent,
                       const Place& place, const platform::Colour& colour);
// A line of text.
platform::Label& label(platform::Engine& engine, std::string name, platform::SceneObject* parent,
                       const Place& place, std::string text, float fontSize,
                       const platform::Colour& colour = platform::Colour{0.09F, 0.16F, 0.33F, 1.0F},
                       platform::TextAlignment alignment = platform::TextAlignment::kCentre,
                       bool bold = false);

struct ButtonLook {
  platform::Colour normal;
  platform::Colour pressed;
  platform::Colour text{1.0F, 1.0F, 1.0F, 1.0F};
  float fontSize = 56.0F;
};
// The look of the main action (orange) and of secondary actions (blue).
ButtonLook primaryLook();
ButtonLook secondaryLook();

// A button with a centred caption (its child label, named `<name>Text`) that runs `onClick`.
platform::Button& button(platform::Engine& engine, std::string name, platform::SceneObject* parent,
                         const Place& place, std::string caption, const ButtonLook& look,
                         std::function<void()> onClick);
// A horizontal slider of range [minValue, maxValue].
platform::Slider& slider(platform::Engine& engine, std::string name, platform::SceneObject* parent,
                         const Place& place, float minValue, float maxValue, float value);

}  // namespace ui_kit
