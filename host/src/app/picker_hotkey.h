// Setting up the picker hotkey at start-up, and which failures are worth a word.
#pragma once

#include <functional>
#include <string>

#include "platform/global_hotkey.h"

namespace ferrowyn {

// Registers the picker hotkey with `on_press`; the host runs on without it when that fails.
// Another program holding the key (a second instance, another tool) is expected and passed over
// in silence; any other failure means the hotkey cannot work in this session at all, and is
// handed to `report` as one sentence.
void set_up_picker_hotkey(GlobalHotkey& hotkey, std::function<void()> on_press,
                          const std::function<void(const std::string&)>& report);

}  // namespace ferrowyn
