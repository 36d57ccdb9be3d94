// The hotkey's start-up outcome.
#include "app/picker_hotkey.h"

#include <utility>

namespace ferrowyn {

// Registers the picker hotkey and sorts the outcome: success and a key held elsewhere return
// silently, other failures reach `report` unless it is empty.
void set_up_picker_hotkey(GlobalHotkey& hotkey, std::function<void()> on_press,
                          const std::function<void(const std::string&)>& report) {
    const auto registered = hotkey.register_picker_hotkey(std::move(on_press));
    if (registered || registered.error().held_elsewhere) return;
    if (report) report("the picker hotkey is off: " + registered.error().message);
}

}  // namespace ferrowyn
