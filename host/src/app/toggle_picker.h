// Showing and hiding the picker window "main" from the hotkey, the tray and the window commands.
#pragma once

#include <functional>

#include "bridge/event_sink.h"
#include "platform/window_control.h"

namespace ferrowyn {

// Runs just before the window is shown, while another program may still hold the focus.
using BeforeShowing = std::function<void()>;

// Hides the window when it is visible and focused (no event); otherwise shows, un-minimises and
// focuses it and sends "picker-shown". Does nothing when there is no window. Failures of single
// window operations are ignored and the remaining steps still run.
void toggle_picker(const WindowLookup& find_main_window, EventSink& events,
                   const BeforeShowing& before_showing = {});

// Shows, un-minimises and focuses the window, each step tried even when an earlier one failed.
void present_window(WindowControl& window);

// Shows, un-minimises and focuses the window, then sends "picker-shown"; never hides.
void show_picker(const WindowLookup& find_main_window, EventSink& events,
                 const BeforeShowing& before_showing = {});

// Hides the window when it exists.
void hide_picker(const WindowLookup& find_main_window);

}  // namespace ferrowyn
