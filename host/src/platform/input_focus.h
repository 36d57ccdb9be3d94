// Which window holds the input focus, asked of the window system itself rather than the toolkit.
#pragma once

#include <cstdint>
#include <optional>

namespace ferrowyn {

// A window as the window system names it (an X11 window id, for one).
using NativeWindowId = std::uint64_t;

class InputFocusProbe {
  public:
    virtual ~InputFocusProbe() = default;
    // The window that holds the input focus now, which may belong to another program; nullopt
    // when the window system cannot tell.
    virtual std::optional<NativeWindowId> focused_window() const = 0;
};

// True when `window` holds the input focus; nullopt when the probe cannot tell.
inline std::optional<bool> holds_input_focus(const InputFocusProbe& probe, NativeWindowId window) {
    const auto focused = probe.focused_window();
    if (!focused) return std::nullopt;
    return *focused == window;
}

}  // namespace ferrowyn
