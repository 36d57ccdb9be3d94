// A shortcut that the desktop itself delivers: in a Wayland session no program can grab a key,
// and the desktop portal binds the picker shortcut instead.
#pragma once

#include <functional>

#include "common/result.h"

namespace ferrowyn {

class DesktopShortcut {
  public:
    virtual ~DesktopShortcut() = default;
    // Asks the desktop to bind the picker shortcut (the desktop may ask the user to confirm).
    // `on_outcome` runs later on the GUI thread: success once bound, else why not; when a failure
    // may pass (the bus or the portal not up yet) the binding is tried again, and a success then
    // runs it once more. After success `on_activated` runs on every activation.
    virtual void bind_picker_shortcut(std::function<void()> on_activated,
                                      std::function<void(Status)> on_outcome) = 0;
};

}  // namespace ferrowyn
