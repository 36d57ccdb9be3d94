// The paste target's decisions and the command over InputFocus.
#include "app/previous_window.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <stop_token>
#include <string>
#include <string_view>
#include <utility>

#include "app/toggle_picker.h"

namespace ferrowyn {
namespace {

// Keeps the window that had the focus before the picker and pastes into it on request. remember
// has to run before paste: it stores the id in remembered_, from which paste_plan picks the
// keystroke. paste then hides the picker, asks for the focus, waits for it and sends the key. A
// step that reports failure ends the command with an error under the shared prefix.
constexpr std::string_view kPrefix = "Failed to paste: ";

// WM_CLASS names, lower-cased, of terminal emulators that paste the primary selection with
// Shift+Insert (the host offers the clipboard there too before it sends the keystroke).
constexpr auto kTerminals = std::to_array<std::string_view>({
    "alacritty",
    "com.gexperts.tilix",
    "eterm",
    "gnome-terminal",
    "gnome-terminal-server",
    "guake",
    "kitty",
    "konsole",
    "lxterminal",
    "mate-terminal",
    "org.wezfurlong.wezterm",
    "qterminal",
    "rxvt",
    "rxvt-unicode",
    "sakura",
    "st",
    "st-256color",
    "terminator",
    "terminology",
    "tilda",
    "tilix",
    "urxvt",
    "uxterm",
    "wezterm",
    "xfce4-terminal",
    "xterm",
    "yakuake",
});

std::string lower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

bool names_terminal(std::string_view name) {
    const std::string lowered = lower(name);
    // Whole names are compared: "XTerm" matches "xterm", but a short entry such as "st" does not
    // catch longer names containing it.
    return std::find(kTerminals.begin(), kTerminals.end(), lowered) != kTerminals.end();
}

CommandError failure(std::string_view why) {
    return CommandError{std::string(kPrefix) + std::string(why)};
}

}  // namespace

bool is_known_terminal(const WindowClass& window) {
    return names_terminal(window.instance) || names_terminal(window.name);
}

PasteKeystroke paste_keystroke_for(const WindowClass& window) {
    return is_known_terminal(window) ? PasteKeystroke::ShiftInsert : PasteKeystroke::ControlV;
}

std::optional<NativeWindowId> window_to_remember(std::optional<NativeWindowId> remembered,
                                                 std::optional<NativeWindowId> focused_app,
                                                 std::optional<NativeWindowId> own_window) {
    // With the picker itself focused the earlier target stays: remembered 7, focused 9, own 9
    // gives 7. With no focused window the result is empty, so an old target is forgotten.
    if (focused_app && own_window && *focused_app == *own_window) return remembered;
    return focused_app;
}

Result<PasteKeystroke> paste_plan(std::optional<NativeWindowId> remembered,
                                  const std::optional<WindowClass>& target) {
    if (!remembered) return Error{"no window had the input focus before the picker came up"};
    if (!target) return Error{"the window that had the input focus is gone"};
    return paste_keystroke_for(*target);
}

PreviousWindow::PreviousWindow(InputFocus& focus,
                               std::function<std::optional<NativeWindowId>()> own_window,
                               Clock& clock)
    : focus_(focus), own_window_(std::move(own_window)), clock_(clock) {}

void PreviousWindow::remember() {
    const auto own = own_window_ ? own_window_() : std::nullopt;
    remembered_ = window_to_remember(remembered_, focus_.focused_app_window(), own);
}

bool PreviousWindow::wait_until_focused(NativeWindowId window) {
    // Looks once more than it sleeps: 3 steps would mean 4 looks and 3 sleeps, as a sleep after
    // the last look would gain nothing.
    for (int step = 0; step <= kFocusWaitSteps; ++step) {
        if (focus_.focused_app_window() == window) return true;
        if (step < kFocusWaitSteps) clock_.sleep_for(kFocusWaitStep, std::stop_token{});
    }
    return false;
}

CommandResult PreviousWindow::paste(const WindowLookup& find_main_window) {
    // The class is looked up only when there is an id; otherwise paste_plan answers with the
    // missing window first.
    const auto plan =
        paste_plan(remembered_, remembered_ ? focus_.window_class(*remembered_) : std::nullopt);
    if (!plan) return failure(plan.error().message);
    // Tested before the picker is hidden, so this failure, like a failed plan, returns with the
    // picker and the focus untouched.
    if (const Status ready = focus_.keystrokes_available(); !ready) {
        return failure(ready.error().message);
    }
    // Normally already hidden by the page; a keystroke into the picker would paste into itself.
    hide_picker(find_main_window);
    if (const Status asked = focus_.request_focus(*remembered_); !asked) {
        return failure(asked.error().message);
    }
    // A successful request does not show that the focus has moved; a keystroke sent too early
    // could land in another window.
    if (!wait_until_focused(*remembered_)) {
        return failure("the window did not take the input focus");
    }
    if (const Status sent = focus_.send_paste_keystroke(plan.value()); !sent) {
        return failure(sent.error().message);
    }
    return nlohmann::ordered_json(nullptr);
}

}  // namespace ferrowyn
