// Wiring of the host's parts, in start-up order.
#include "app/host_app.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QTimer>
#include <QUrl>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>
#include <QWindow>
#include <iostream>

#include "app/capture_pause.h"
#include "app/commands.h"
#include "app/data_dir.h"
#include "app/picker_hotkey.h"
#include "app/platform_info.h"
#include "app/session_notes.h"
#include "app/start_up_report.h"
#include "app/toggle_picker.h"
#include "app/tray_menu_actions.h"
#include "clipboard/qt_image_decoder.h"
#include "history/qt_history_dialogs.h"
#include "keystore/system_storage_key.h"
#include "platform/environment.h"
#include "platform/platform.h"
#include "platform/platform_choice.h"
#include "signin/signin_command.h"

namespace ferrowyn {
namespace {

constexpr char kTextOverLimitNote[] = "A copied text over 1 MB was not kept";

}  // namespace

HostApp::HostApp(const AppContext& context, const std::filesystem::path& data_dir)
    : context_(context),
      data_dir_(data_dir),
      images_(std::make_shared<ImageStore>(data_dir / "images")) {
    const QString storage = QString::fromStdString(data_dir.string());
    profile_ = std::make_unique<QWebEngineProfile>("ferrowyn-desktop");
    profile_->setPersistentStoragePath(storage + "/profile");
    profile_->setCachePath(storage + "/cache");
    profile_->setPersistentCookiesPolicy(QWebEngineProfile::AllowPersistentCookies);
    scheme_handler_ = std::make_unique<PageSchemeHandler>(context_.index_html, images_);
    profile_->installUrlSchemeHandler(page_scheme, scheme_handler_.get());

    bridge_ = std::make_unique<WebBridge>(registry_, [this] {
        if (window_ && window_->windowHandle()) window_->windowHandle()->startSystemMove();
    });
    events_ = std::make_unique<QtEventSink>(*bridge_);
    channel_ = std::make_unique<QWebChannel>();
    channel_->registerObject("host", bridge_.get());
}

HostApp::~HostApp() {
    clipboard_.reset();  // stops the watcher thread before the event sink closes
    events_->close();
    desktop_shortcut_.reset();
    hotkey_.reset();
    tray_.reset();
    main_window_.reset();
    window_control_.reset();
    previous_window_.reset();
    focus_.reset();
    hidden_memory_.reset();
    window_.reset();
    // The page goes before the profile, or the web engine keeps the profile's files open.
    page_.reset();
    channel_.reset();
    profile_.reset();
}

Status HostApp::start() {
    const WindowLookup find_main_window = [this]() -> WindowControl* { return main_window_.get(); };
    // Clipboard and sign-in: the watcher itself starts in the setup hook.
    PlatformClipboard system_clipboard = open_clipboard(decode_image);
    std::cerr << system_clipboard.reason << '\n';
    clipboard_way_ = system_clipboard.way;
    clipboard_ = std::make_unique<ClipboardService>(
        state_, *events_, platform_info(system_environment())["sourceTag"].get<std::string>(),
        ClipboardParts{std::move(system_clipboard.gui_source), std::move(system_clipboard.writer),
                       decode_image, std::move(system_clipboard.open_watcher_source),
                       std::make_shared<SystemClock>(),
                       [](std::function<void()> work) {
                           QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(work),
                                                     Qt::QueuedConnection);
                       },
                       [this] {
                           // Said on standard error too, for whoever runs the app from a shell.
                           std::cerr << "Ferrowyn Desktop: " << kTextOverLimitNote << "\n";
                           if (tray_) tray_->show_note(QString::fromUtf8(kTextOverLimitNote));
                       },
                       images_});
    signin_ = std::make_unique<SigninCallbackListener>(
        SigninCallbacks{
            [this](nlohmann::ordered_json session) {
                events_->emit("desktop-oauth-callback", std::move(session));
            },
            // Window operations belong to the GUI thread; the listener thread only asks.
            [this] {
                QMetaObject::invokeMethod(
                    QCoreApplication::instance(),
                    [this] {
                        if (WindowControl* window = main_window_.get()) present_window(*window);
                    },
                    Qt::QueuedConnection);
            }},
        default_service_origin());
    // The sign-in page opens through xdg-open, watched so that a browser that cannot start is
    // reported; without xdg-open, Qt's own way of opening web pages.
    signin_browser_ = std::make_unique<BrowserLauncher>(BrowserLaunchParts{
        {"xdg-open"},
        [](const std::string& url) {
            return QDesktopServices::openUrl(QUrl(QString::fromStdString(url), QUrl::StrictMode));
        },
        [this](const std::string& url, const std::string& reason) {
            events_->emit("desktop-oauth-browser-failed", {{"url", url}, {"error", reason}});
        }});
    focus_ = make_input_focus();
    previous_window_ = std::make_unique<PreviousWindow>(
        *focus_,
        [this]() -> std::optional<NativeWindowId> {
            if (!window_) return std::nullopt;
            return static_cast<NativeWindowId>(window_->winId());
        },
        clock_);
    // The history file dialogs open over the window.
    history_ = std::make_unique<HistoryFiles>(
        HistoryParts{*images_, decode_image, *events_,
                     qt_history_file_chooser([this]() -> QWidget* { return window_.get(); },
                                             system_environment()),
                     run_beside_event_loop, [] { return std::chrono::system_clock::now(); },
                     documents_folder()});
    register_host_commands(
        registry_,
        HostServices{state_, *events_, find_main_window, system_environment(), clipboard_.get(),
                     signin_.get(), system_storage_key_resolver(session_key_file(data_dir_)),
                     previous_window_.get(),
                     [this] {
                         return session_notes({is_wayland_session(system_environment()),
                                               clipboard_way_, desktop_shortcut_bound_});
                     },
                     std::string(clipboard_way_label(clipboard_way_)), signin_browser_.get(),
                     [this](bool allowed) {
                         if (main_window_) main_window_->set_allowed(allowed);
                     },
                     [this](std::string_view note) {
                         if (tray_) tray_->set_attention(note);
                     },
                     history_.get()});

    page_ = std::make_unique<WebPage>(profile_.get(), context_.own_origin);
    page_->setWebChannel(channel_.get());
    QWebEngineScript bridge_script;
    bridge_script.setName("ferrowyn-bridge");
    bridge_script.setSourceCode(QString::fromUtf8(context_.bridge_script));
    bridge_script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    bridge_script.setWorldId(QWebEngineScript::MainWorld);
    bridge_script.setRunsOnSubFrames(false);
    page_->scripts().insert(bridge_script);
    page_->settings()->setAttribute(QWebEngineSettings::LocalStorageEnabled, true);

    window_ = std::make_unique<MainWindow>();
    window_->setPage(page_.get());
    hidden_memory_ = std::make_unique<HiddenPageMemory>(*window_, *page_);
    window_control_ = std::make_unique<QtWindowControl>(*window_, focus_.get());
    main_window_ = std::make_unique<BlurHidingWindow>(*window_control_);
    // Where the focus went is looked at a moment later: a key grab or the window manager takes
    // it only for a moment. The window system's own report comes first; Qt's activation, which
    // was seen to miss a change after the window was shown again, covers the rest.
    const auto look_where_the_focus_went = [this] {
        QTimer::singleShot(blur_hide_delay_ms, window_.get(),
                           [this, lost = main_window_->focus_lost()] {
                               static_cast<void>(main_window_->focus_left(lost));
                           });
    };
    focus_->watch_focus_loss(static_cast<NativeWindowId>(window_->winId()),
                             look_where_the_focus_went);
    window_->on_deactivated(look_where_the_focus_went);
    window_->load(context_.start_url);
    window_->place_centred();
    window_->show();
    window_->raise();
    window_->activateWindow();
    return setup_hook();
}

Status HostApp::setup_hook() {
    const WindowLookup find_main_window = [this]() -> WindowControl* { return main_window_.get(); };

    // 1-3. The tray menu, its "pause" item in the shared state, the tray icon.
    // Each way of bringing the picker up remembers where the user was, for pasting there.
    const BeforeShowing remember = [this] { previous_window_->remember(); };
    const TrayMenuContext menu{state_, *events_, find_main_window,
                               [this](int status) { quit(status); }, remember};
    tray_ = std::make_unique<TrayIcon>(
        [menu](std::string_view id) { handle_tray_menu_item(id, menu); },
        [this] { toggle_picker_window(); }, QGuiApplication::windowIcon());
    state_.set_pause_item([item = tray_->pause_item()](bool paused) {
        if (item) item->setText(pause_item_label(paused));
    });
    tray_->show();

    // 4. The picker hotkey; without it the host runs on.
    set_up_hotkeys();

    // 5. The clipboard watcher thread, for the life of the process.
    clipboard_->start_watcher();

    return {};
}

void HostApp::set_up_hotkeys() {
    const auto report = [](const std::string& problem) {
        report_start_up_problem(std::cerr, problem);
    };
    hotkey_ = make_global_hotkey();
    set_up_picker_hotkey(
        *hotkey_, [this] { toggle_picker_window(); }, report);
    // Wayland grants no key grab (the X grab fires only while an X window has the focus): the
    // desktop portal binds the shortcut instead, and the X grab goes once it has, so that one
    // press is never seen twice.
    if (!is_wayland_session(system_environment())) return;
    desktop_shortcut_ = make_desktop_shortcut();
    desktop_shortcut_->bind_picker_shortcut([this] { toggle_picker_window(); },
                                            [this, report](const Status& bound) {
                                                if (!bound) {
                                                    report(
                                                        "the desktop portal did not bind the "
                                                        "picker shortcut: " +
                                                        bound.error().message);
                                                    return;
                                                }
                                                desktop_shortcut_bound_ = true;
                                                hotkey_.reset();
                                                std::cerr << "Ferrowyn Desktop: the desktop portal "
                                                             "bound the picker shortcut\n";
                                            });
}

void HostApp::toggle_picker_window() {
    toggle_picker([this]() -> WindowControl* { return main_window_.get(); }, *events_,
                  [this] { previous_window_->remember(); });
}

void HostApp::show_picker_window() {
    show_picker([this]() -> WindowControl* { return main_window_.get(); }, *events_,
                [this] { previous_window_->remember(); });
}

void HostApp::quit(int status) {
    if (window_) window_->allow_close();
    QCoreApplication::exit(status);
}

}  // namespace ferrowyn
