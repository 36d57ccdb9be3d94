// Which window holds the input focus, asked of the window system itself rather than the toolkit,
// and handing the focus to another program's window to type the paste keystroke there.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "common/result.h"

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

// The two names of a window's WM_CLASS: the instance ("xterm") and the class ("XTerm").
struct WindowClass {
    std::string instance;
    std::string name;
    bool operator==(const WindowClass&) const = default;
};

enum class PasteKeystroke { ControlV, ShiftInsert };

class InputFocus : public InputFocusProbe {
  public:
    // The application window that holds the focus: the top-level window of a program around
    // the focused window. nullopt when the focus is on no application window
    // (the root, none, the window manager's own) or the window system cannot tell.
    virtual std::optional<NativeWindowId> focused_app_window() const = 0;
    // The WM_CLASS of an application window (empty names when it has none); nullopt when the
    // window no longer exists.
    virtual std::optional<WindowClass> window_class(NativeWindowId window) const = 0;
    // Whether keystrokes can be sent at all; answers why not (no display, no XTest).
    virtual Status keystrokes_available() const = 0;
    // Asks the window manager to raise `window` and give it the focus; the focus moves later.
    virtual Status request_focus(NativeWindowId window) = 0;
    // Presses and releases the keystroke wherever the focus is. Shift+Insert pastes the primary
    // selection in X terminals, so the clipboard is offered there as well first.
    virtual Status send_paste_keystroke(PasteKeystroke keystroke) = 0;
    // Calls `on_loss` on the GUI thread each time the window system reports that `window` lost
    // the input focus, which the toolkit's own activation state was seen to miss. Replaces an
    // earlier watch; a window system that reports nothing never calls it.
    virtual void watch_focus_loss(NativeWindowId /*window*/,
                                  const std::function<void()>& /*on_loss*/) {}
};

}  // namespace ferrowyn
