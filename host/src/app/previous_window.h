// Pasting into the window that had the input focus before the picker came up: remembering it when
// the picker is shown, and the command that hands the focus back and types the paste keystroke.
#pragma once

#include <chrono>
#include <functional>
#include <optional>

#include "bridge/command.h"
#include "clipboard/clock.h"
#include "platform/input_focus.h"
#include "platform/window_control.h"

namespace ferrowyn {

inline constexpr const char* kPasteCommand = "paste_into_previous_window";

// How long the window manager gets to move the focus, asked every `step`.
inline constexpr std::chrono::milliseconds kFocusWaitStep{10};
inline constexpr int kFocusWaitSteps = 100;

// True when either WM_CLASS name (any letter case) is one of the known terminal emulators.
bool is_known_terminal(const WindowClass& window);

// Terminals read Ctrl+V as a control character and paste with Shift+Insert; everything else
// pastes with Ctrl+V.
PasteKeystroke paste_keystroke_for(const WindowClass& window);

// The window to remember as the picker is about to show, given the one remembered so far and the
// application window that holds the focus now: that window, unless it is the picker's own (the
// earlier one then stays); nothing when no application window has the focus.
std::optional<NativeWindowId> window_to_remember(std::optional<NativeWindowId> remembered,
                                                 std::optional<NativeWindowId> focused_app,
                                                 std::optional<NativeWindowId> own_window);

// The keystroke for the remembered window, given its WM_CLASS (nullopt: it no longer exists); or
// why there is nothing to paste into, without the command's prefix.
Result<PasteKeystroke> paste_plan(std::optional<NativeWindowId> remembered,
                                  const std::optional<WindowClass>& target);

class PreviousWindow {
  public:
    // `own_window` names the picker's window (nullopt while there is none). `focus` and `clock`
    // are not owned and outlive this object.
    PreviousWindow(InputFocus& focus, std::function<std::optional<NativeWindowId>()> own_window,
                   Clock& clock);

    // Called just before the hotkey, the tray or "show_window" shows the picker.
    void remember();
    std::optional<NativeWindowId> remembered() const { return remembered_; }

    // The command: hides the picker when it is still shown, gives the focus back to the
    // remembered window and sends the paste keystroke there. Answers null, or fails with
    // "Failed to paste: " and why: no window remembered, the window is gone, keystrokes cannot
    // be sent (no XTest), or the window did not take the focus in time.
    CommandResult paste(const WindowLookup& find_main_window);

  private:
    bool wait_until_focused(NativeWindowId window);

    InputFocus& focus_;
    std::function<std::optional<NativeWindowId>()> own_window_;
    Clock& clock_;
    std::optional<NativeWindowId> remembered_;
};

}  // namespace ferrowyn
