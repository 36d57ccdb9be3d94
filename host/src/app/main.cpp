// Process entry of the desktop host.
#include <unistd.h>

#include <QApplication>
#include <QIcon>
#include <cstdlib>
#include <iostream>
#include <string>
#include <string_view>

#include "app/app_context.h"
#include "app/data_dir.h"
#include "app/host_app.h"
#include "app/quit_signals.h"
#include "app/start_up_report.h"
#include "platform/environment.h"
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

}  // namespace

int main(int argc, char* argv[]) {
    turn_sandbox_off_for_root();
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

    const auto context = ferrowyn::build_app_context();
    if (!context) {
        std::cerr << "Ferrowyn Desktop could not build its configuration: "
                  << context.error().message << '\n';
        return 101;
    }
    const auto data_dir = ferrowyn::ensure_data_dir(ferrowyn::system_environment());
    if (!data_dir) return fail(data_dir.error());

    ferrowyn::HostApp host(context.value(), data_dir.value());
    if (const ferrowyn::Status started = host.start(); !started) return fail(started.error());
    const ferrowyn::QuitSignals quit_signals([&host] { host.quit(0); });
    return QApplication::exec();
}
