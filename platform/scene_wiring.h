#pragma once

#include <string>
#include <vector>

namespace platform {

class Engine;

// Checks every component of every object in the scene (survivors included): each field it
// declares in Component::requiredFields must be wired, to an object or a component that is in
// the scene now. One line per fault, naming the component, its object and the field; none
// when the scene is wired.
[[nodiscard]] std::vector<std::string> wiringFaults(const Engine& engine);

}  // namespace platform
