#pragma once

#include <array>

namespace platform {
class Button;
class Engine;
class SceneObject;
}  // namespace platform

class Soundsc;

namespace scenes {

struct MenuParts;

// Runs each volume slider's operation of `sounds` when the slider's value changes.
void connectVolumeSliders(Soundsc& sounds);

// Makes `button` also play the click of the scene's sound settings, found when it is clicked (so
// a button kept across loads clicks with each new scene's); silent while no scene has them.
void addSettingsClick(platform::Button& button, platform::Engine& engine);

// Builds the sound settings: the volume sliders and the privacy and social buttons in the
// settings panel's `rows`, the privacy-policy panel over the menus, the click's own source
// ("kameraClick", active on every screen), and `Soundsc`, which also
// takes the in-game volume slider and gives every button already in the scene its click (not
// those kept across loads: their builders add it once). Runs
// after the other builders so that their buttons click too.
void buildSoundSettings(platform::Engine& engine, const MenuParts& menus,
                        platform::SceneObject& rows,
                        const std::array<platform::SceneObject*, 6>& audio);

}  // namespace scenes
