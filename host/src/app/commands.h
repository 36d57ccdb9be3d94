// The one place where every host command is registered with the bridge.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "bridge/command_registry.h"
#include "bridge/event_sink.h"
#include "common/desktop_state.h"
#include "keystore/storage_key_command.h"
#include "platform/environment.h"
#include "platform/window_control.h"

namespace ferrowyn {

class BrowserLauncher;
class ClipboardService;
class HistoryFiles;
class PreviousWindow;
class SigninCallbackListener;

// What commands receive besides the page's arguments; every member outlives the registry.
struct HostServices {
    DesktopState& state;
    EventSink& events;
    WindowLookup find_main_window;
    EnvironmentLookup environment;
    // The clipboard, sign-in and storage-key commands; without them those commands answer
    // "not available".
    ClipboardService* clipboard = nullptr;
    const SigninCallbackListener* signin = nullptr;
    StorageKeyResolver storage_key;
    // The window to paste into; without it "show_window" remembers nothing and the paste command
    // answers "not available".
    PreviousWindow* previous_window = nullptr;
    // Lines about this desktop session for the settings screen, asked at every
    // "get_platform_info"; none without it.
    std::function<std::vector<std::string>()> platform_notes;
    // How the host reaches the clipboard, named on the settings screen's OS line; not reported
    // when empty.
    std::string clipboard_way = {};
    // Opens the browser sign-in page; without it "open_desktop_oauth_page" answers "not
    // available".
    const BrowserLauncher* signin_browser = nullptr;
    // Whether the window may hide on focus loss, as the page allows it; without it the command
    // only answers.
    std::function<void(bool allowed)> hide_on_blur = {};
    // Shows the page's note on the tray icon (empty: none); without it the command only answers.
    std::function<void(std::string_view note)> tray_attention = {};
    // The history's export and import; without it those commands answer "not available".
    const HistoryFiles* history = nullptr;
};

void register_host_commands(CommandRegistry& registry, const HostServices& host);

}  // namespace ferrowyn
