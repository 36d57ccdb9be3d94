// A system-wide hotkey: Ctrl+Shift+V, reported on press only with key repeat filtered out.
#pragma once

#include <functional>
#include <string>

#include "common/result.h"

namespace ferrowyn {

struct HotkeyError {
    // Another program holds the key combination (a second instance of the app, another tool).
    bool held_elsewhere = false;
    std::string message;
};

class GlobalHotkey {
  public:
    virtual ~GlobalHotkey() = default;
    // Grabs Ctrl+Shift+V and calls `on_press` once per press; answers why when the key cannot be
    // grabbed.
    virtual Result<void, HotkeyError> register_picker_hotkey(std::function<void()> on_press) = 0;
};

}  // namespace ferrowyn
