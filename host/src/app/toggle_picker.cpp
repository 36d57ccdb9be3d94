// The picker toggle's decisions over a WindowControl.
#include "app/toggle_picker.h"

namespace ferrowyn {
namespace {

void present(WindowControl& window, EventSink& events, const BeforeShowing& before_showing) {
    if (before_showing) before_showing();
    present_window(window);
    events.emit("picker-shown", nullptr);
}

}  // namespace

// Window operations fail only on their own (the window system refused one step), and a failed
// step is dropped: the rest still runs.
void present_window(WindowControl& window) {
    static_cast<void>(window.show());
    static_cast<void>(window.unminimize());
    static_cast<void>(window.focus());
}

void toggle_picker(const WindowLookup& find_main_window, EventSink& events,
                   const BeforeShowing& before_showing) {
    WindowControl* window = find_main_window ? find_main_window() : nullptr;
    if (window == nullptr) return;
    const bool visible = window->is_visible().value_or(false);
    const auto focused = window->is_focused();
    if (focused.has_value() && visible && *focused) {
        static_cast<void>(window->hide());  // a refused hide leaves nothing else to try
        return;
    }
    present(*window, events, before_showing);
}

void show_picker(const WindowLookup& find_main_window, EventSink& events,
                 const BeforeShowing& before_showing) {
    WindowControl* window = find_main_window ? find_main_window() : nullptr;
    if (window != nullptr) present(*window, events, before_showing);
}

void hide_picker(const WindowLookup& find_main_window) {
    WindowControl* window = find_main_window ? find_main_window() : nullptr;
    if (window != nullptr) static_cast<void>(window->hide());  // refused: nothing else to try
}

}  // namespace ferrowyn
