// Which window holds the X input focus, asked of the X server over Qt's own xcb connection.
#pragma once

#include "platform/input_focus.h"

namespace ferrowyn {

class X11InputFocus final : public InputFocusProbe {
  public:
    // The server's focus window (None or PointerRoot when no window has it); nullopt without an
    // X11 connection or when the server does not answer.
    std::optional<NativeWindowId> focused_window() const override;
};

}  // namespace ferrowyn
