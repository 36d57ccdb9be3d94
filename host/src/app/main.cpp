// Process entry of the desktop host.
#include <unistd.h>

#include <QApplication>
#include <QIcon>
#include <QStyleHints>
#include <algorithm>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/app_context.h"
#include "app/command_line.h"
#include "app/data_dir.h"
#include "app/host_app.h"
#include "app/quit_signals.h"
#include "app/single_instance.h"
#include "app/start_up_report.h"
#include "platform/environment.h"
#include "platform/platform_choice.h"
#include "window/page_scheme_handler.h"

namespace {

int fail(const ferrowyn::Error& error) {
    ferrowyn::report_start_up_problem(std::cerr, error.message);
    return EXIT_FAILURE;
}

// Chromium will not start with its sandbox as root; everyone else keeps the sandbox.
void turn_sandbox_off_for_root() {
    if (::geteuid() != 0) return;
    const char* current = std::getenv("QTWEBENGINE_CHROMIUM_FLAGS");
    std::string flags = current == nullptr ? "" : current;
    if (flags.find("--no-sandbox") != std::string::npos) return;
    flags += flags.empty() ? "--no-sandbox" : " --no-sandbox";
    ::setenv("QTWEBENGINE_CHROMIUM_FLAGS", flags.c_str(), 1);
}

// Script engine flags for the page (Chromium splits the list at commas): `gc` lets the host collect
// the page's garbage in full once the window has been hidden a while (HiddenPageMemory), and a 1 MB
// young generation keeps a burst of copies from growing it to 16 MB that stays mapped after (the
// tree held about 15 MiB more after 200 copies). Flags of the user's own are left as they are.
void set_page_script_flags() {
    const char* current = std::getenv("QTWEBENGINE_CHROMIUM_FLAGS");
    std::string flags = current == nullptr ? "" : current;
    if (flags.find("--js-flags") != std::string::npos) return;
    constexpr std::string_view kScriptFlags = "--js-flags=--expose-gc,--max-semi-space-size=1";
    if (!flags.empty()) flags += ' ';
    flags += kScriptFlags;
    ::setenv("QTWEBENGINE_CHROMIUM_FLAGS", flags.c_str(), 1);
}

// The picker is a small list, and Chromium here composites in software anyway: Qt's software scene
// graph draws it, and without a use for OpenGL the X11 platform loads no GL driver (Mesa's software
// GL alone cost about 37 MB and 100 ms of start-up). QT_QUICK_BACKEND or QT_XCB_GL_INTEGRATION set
// by the user still wins.
void prefer_software_rendering() {
    ::setenv("QT_QUICK_BACKEND", "software", 0);
    if (std::string_view(std::getenv("QT_QUICK_BACKEND")) == "software") {
        ::setenv("QT_XCB_GL_INTEGRATION", "none", 0);
    }
}

// Qt WebEngine wants a shared GL context whenever OpenGL is in use.
bool opengl_in_use() {
    const char* integration = std::getenv("QT_XCB_GL_INTEGRATION");
    return integration == nullptr || std::string_view(integration) != "none";
}

QIcon application_icon() {
    QIcon icon;
    for (const char* size : {"32x32", "64x64", "128x128", "128x128@2x"}) {
        icon.addFile(QString(":/icons/") + size + ".png");
    }
    return icon;
}

// Runs the request of this start in the instance already running on this data folder. Answers
// the exit status when this process is done, nullopt when it is to become the running instance.
std::optional<int> hand_over(ferrowyn::SingleInstance& instance, ferrowyn::LaunchAction action) {
    const auto request = action == ferrowyn::LaunchAction::TogglePicker
                             ? ferrowyn::InstanceRequest::TogglePicker
                             : ferrowyn::InstanceRequest::ShowPicker;
    const auto handed = instance.hand_over(request);
    if (!handed) return fail(handed.error());
    if (handed.value()) return EXIT_SUCCESS;
    return std::nullopt;
}

int run(int argc, char* argv[]) {
    const std::vector<std::string_view> arguments(argv + std::min(argc, 1), argv + argc);
    const auto action = ferrowyn::parse_command_line(arguments);
    if (!action) {
        std::cerr << "ferrowyn-desktop: " << action.error().message << '\n';
        return 2;
    }
    if (action.value() == ferrowyn::LaunchAction::Help) {
        std::cout << ferrowyn::help_text();
        return EXIT_SUCCESS;
    }
    const auto environment = ferrowyn::system_environment();
    const ferrowyn::PlatformChoice platform = ferrowyn::choose_platform(environment);
    if (platform.qpa_platform) ::setenv("QT_QPA_PLATFORM", platform.qpa_platform->c_str(), 1);

    turn_sandbox_off_for_root();
    set_page_script_flags();
    prefer_software_rendering();
    ferrowyn::register_page_scheme();
    if (opengl_in_use()) QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QCoreApplication::setOrganizationName("ferrowyn");
    QCoreApplication::setApplicationName("Ferrowyn");
    QCoreApplication::setApplicationVersion(FW_VERSION);
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    QGuiApplication::setDesktopFileName("app.ferrowyn.desktop");
    QApplication::setWindowIcon(application_icon());
    // The web view takes its caret blink from here when it makes the page. Steady: the page blinks
    // the caret itself for a few seconds after input, so an untouched search field redraws
    // nothing (a caret blinking for ever repaints the software-drawn page twice a second).
    QGuiApplication::styleHints()->setCursorFlashTime(0);

    const auto data_dir = ferrowyn::ensure_data_dir(environment);
    if (!data_dir) return fail(data_dir.error());
    // Without a usable socket path the host runs without the single-instance channel.
    const auto socket = ferrowyn::instance_socket_path(environment, data_dir.value());
    std::optional<ferrowyn::SingleInstance> instance;
    if (socket) {
        instance.emplace(socket.value());
        if (const auto status = hand_over(*instance, action.value())) return *status;
    } else {
        ferrowyn::report_start_up_problem(std::cerr, socket.error().message);
    }
    std::cerr << platform.reason << '\n';

    const auto context = ferrowyn::build_app_context();
    if (!context) {
        std::cerr << "Ferrowyn Desktop could not build its configuration: "
                  << context.error().message << '\n';
        return 101;
    }
    ferrowyn::HostApp host(context.value(), data_dir.value());
    if (const ferrowyn::Status started = host.start(); !started) return fail(started.error());
    if (instance) {
        const ferrowyn::Status listening =
            instance->listen([&host](ferrowyn::InstanceRequest request) {
                if (request == ferrowyn::InstanceRequest::TogglePicker) {
                    host.toggle_picker_window();
                } else {
                    host.show_picker_window();
                }
            });
        if (!listening) ferrowyn::report_start_up_problem(std::cerr, listening.error().message);
    }
    const ferrowyn::QuitSignals quit_signals([&host] { host.quit(0); });
    return QApplication::exec();
}

}  // namespace

int main(int argc, char* argv[]) {
    try {
        return run(argc, argv);
    } catch (const std::exception& broken) {
        // A broken invariant: the start-up's own failures are answered as values above.
        ferrowyn::report_start_up_problem(std::cerr, broken.what());
        return EXIT_FAILURE;
    }
}
