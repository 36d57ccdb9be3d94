// The running host: profile, window "main" with its page and bridge, tray icon and hotkey.
#pragma once

#include <QWebChannel>
#include <QWebEngineProfile>
#include <filesystem>
#include <memory>

#include "app/app_context.h"
#include "app/blur_hiding_window.h"
#include "app/previous_window.h"
#include "bridge/command_registry.h"
#include "bridge/qt_event_sink.h"
#include "bridge/web_bridge.h"
#include "clipboard/clipboard_service.h"
#include "clipboard/clock.h"
#include "clipboard/image_store.h"
#include "common/desktop_state.h"
#include "common/result.h"
#include "history/history_commands.h"
#include "platform/clipboard_way.h"
#include "platform/desktop_shortcut.h"
#include "platform/global_hotkey.h"
#include "platform/input_focus.h"
#include "signin/browser_launch.h"
#include "signin/signin_callback_listener.h"
#include "tray/tray_icon.h"
#include "window/hidden_page_memory.h"
#include "window/main_window.h"
#include "window/page_scheme_handler.h"
#include "window/qt_window_control.h"
#include "window/web_page.h"

namespace ferrowyn {

class HostApp {
  public:
    HostApp(const AppContext& context, const std::filesystem::path& data_dir);
    ~HostApp();
    HostApp(const HostApp&) = delete;
    HostApp& operator=(const HostApp&) = delete;

    // Creates the window with the page and runs the setup hook. Fails when start-up cannot go
    // on; problems it can go on without are written to standard error.
    Status start();

    // Lets the window close and ends the event loop with `status`.
    void quit(int status);

    // What a later start asks for: the picker toggled as the hotkey does, or shown.
    void toggle_picker_window();
    void show_picker_window();

  private:
    Status setup_hook();
    void set_up_hotkeys();

    const AppContext& context_;
    std::filesystem::path data_dir_;
    DesktopState state_;
    CommandRegistry registry_;
    std::shared_ptr<ImageStore> images_;
    std::unique_ptr<QWebEngineProfile> profile_;
    std::unique_ptr<PageSchemeHandler> scheme_handler_;
    std::unique_ptr<WebBridge> bridge_;
    std::unique_ptr<QtEventSink> events_;
    std::unique_ptr<QWebChannel> channel_;
    std::unique_ptr<WebPage> page_;
    std::unique_ptr<MainWindow> window_;
    std::unique_ptr<HiddenPageMemory> hidden_memory_;
    std::unique_ptr<InputFocus> focus_;
    SystemClock clock_;
    std::unique_ptr<PreviousWindow> previous_window_;
    std::unique_ptr<QtWindowControl> window_control_;
    // What the toggle, the tray and the commands show and hide: window_control_, hiding itself
    // on focus loss.
    std::unique_ptr<BlurHidingWindow> main_window_;
    std::unique_ptr<TrayIcon> tray_;
    std::unique_ptr<GlobalHotkey> hotkey_;
    std::unique_ptr<DesktopShortcut> desktop_shortcut_;
    bool desktop_shortcut_bound_ = false;
    // How the clipboard is reached, chosen at start.
    ClipboardWay clipboard_way_ = ClipboardWay::InMemory;
    std::unique_ptr<ClipboardService> clipboard_;
    std::unique_ptr<SigninCallbackListener> signin_;
    std::unique_ptr<BrowserLauncher> signin_browser_;
    std::unique_ptr<HistoryFiles> history_;
};

}  // namespace ferrowyn
