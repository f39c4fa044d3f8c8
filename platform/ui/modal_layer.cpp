/*
 * Registers the layer with the UI system on waking, or does nothing without one.
 */
#include "platform/ui/modal_layer.h"

#include "platform/engine.h"
#include "platform/ui/ui_system.h"

namespace platform {

void ModalLayer::awake() {
  if (auto* ui = engine().subsystem<UiSystem>()) {
    ui->addModalLayer(*this);
  }
}

}  // namespace platform
