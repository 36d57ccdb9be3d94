// Dispatch of tray menu choices.
#include "app/tray_menu_actions.h"

#include "app/capture_pause.h"
#include "app/toggle_picker.h"

namespace ferrowyn {

void handle_tray_menu_item(std::string_view id, const TrayMenuContext& context) {
    if (id == "open") {
        toggle_picker(context.find_main_window, context.events, context.before_showing);
    } else if (id == "pause") {
        toggle_capture_paused(context.state, context.events);
    } else if (id == "dashboard") {
        context.events.emit("open-dashboard-requested", nullptr);
    } else if (id == "quit") {
        if (context.request_exit) context.request_exit(0);
    }
}

}  // namespace ferrowyn
