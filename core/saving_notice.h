#pragma once

#include "platform/component.h"

namespace platform {
class SceneObject;
}

// Shows `notice` while the preference store cannot save the player's progress (a full or
// read-only disk, a lasting I/O error, a file that could not be read), and hides it as soon as
// a commit succeeds again. The store itself says so in the log, once.
class SavingNotice : public platform::Component {
 public:
  // The notice to show: an object kept hidden while saving works.
  platform::SceneObject* notice = nullptr;

  void start() override;
  void lateUpdate() override;

  [[nodiscard]] std::string_view typeName() const override { return "SavingNotice"; }
  [[nodiscard]] std::vector<platform::WiredField> requiredFields() const override;

 private:
  void show(bool failing);
};
