// The capture-paused flag as the tray item "pause" and the command "set_capture_paused" change it.
#pragma once

#include "bridge/event_sink.h"
#include "common/desktop_state.h"

namespace ferrowyn {

// The label names what choosing the item will do next.
const char* pause_item_label(bool paused);

// Stores `paused`, relabels the item and sends "capture-paused-changed", even when unchanged.
void set_capture_paused(DesktopState& state, EventSink& events, bool paused);

// Flips the flag (the tray item "pause"), relabels the item and sends the new value.
void toggle_capture_paused(DesktopState& state, EventSink& events);

}  // namespace ferrowyn
