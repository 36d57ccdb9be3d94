// The X input focus over Qt's own X connection: who holds it, the WM_CLASS of a window, handing
// the focus to another program's window (through the window manager) and typing the paste
// keystroke there with XTest.
#pragma once

#include <memory>

#include "platform/input_focus.h"

namespace ferrowyn {

class X11FocusLossFilter;

class X11InputFocus final : public InputFocus {
  public:
    X11InputFocus();
    ~X11InputFocus() override;
    X11InputFocus(const X11InputFocus&) = delete;
    X11InputFocus& operator=(const X11InputFocus&) = delete;

    // The server's focus window (None or PointerRoot when no window has it); nullopt without an
    // X11 connection or when the server does not answer.
    std::optional<NativeWindowId> focused_window() const override;
    // The focused window or its nearest ancestor below the root that the window manager
    // manages (WM_STATE) or that has a WM_CLASS.
    std::optional<NativeWindowId> focused_app_window() const override;
    std::optional<WindowClass> window_class(NativeWindowId window) const override;
    // Fails without an X11 display or when the server lacks the XTest extension.
    Status keystrokes_available() const override;
    // _NET_ACTIVE_WINDOW when the window manager supports it, else SetInputFocus and a raise.
    Status request_focus(NativeWindowId window) override;
    // XTest key presses; Shift+Insert first puts the clipboard's content in the primary selection.
    Status send_paste_keystroke(PasteKeystroke keystroke) override;
    // The FocusOut events of `window` on Qt's X connection, but those of keyboard grabs (the
    // hotkey's) and of the focus moving within the window.
    void watch_focus_loss(NativeWindowId window, const std::function<void()>& on_loss) override;

  private:
    std::unique_ptr<X11FocusLossFilter> focus_loss_;
};

}  // namespace ferrowyn
