// What choosing each of the tray menu's items does.
#pragma once

#include <functional>
#include <string_view>

#include "app/toggle_picker.h"
#include "bridge/event_sink.h"
#include "common/desktop_state.h"
#include "platform/window_control.h"

namespace ferrowyn {

struct TrayMenuContext {
    DesktopState& state;
    EventSink& events;
    WindowLookup find_main_window;
    std::function<void(int status)> request_exit;
    // Runs when "open" is about to show the picker.
    BeforeShowing before_showing = {};
};

// Acts on the chosen item's id (compared exactly); other ids are ignored.
void handle_tray_menu_item(std::string_view id, const TrayMenuContext& context);

}  // namespace ferrowyn
