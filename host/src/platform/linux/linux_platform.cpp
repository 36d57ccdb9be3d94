// The Linux platform: X11 for the hotkey, the input focus and the paste keystroke; the clipboard
// through Wayland's data control where the compositor offers it, else through X11 (the watcher)
// and Qt (the GUI thread); the desktop portal for a Wayland session's shortcut.
#include "platform/platform.h"

#include <QGuiApplication>
#include <chrono>
#include <optional>
#include <string>
#include <utility>

#include "platform/environment.h"
#include "platform/linux/clipboard_qt.h"
#include "platform/linux/clipboard_x11_source.h"
#include "platform/linux/portal_global_shortcut.h"
#include "platform/linux/wayland_clipboard_source.h"
#include "platform/linux/wayland_clipboard_writer.h"
#include "platform/linux/wayland_data_control.h"
#include "platform/linux/x11_global_hotkey.h"
#include "platform/linux/x11_input_focus.h"
#include "platform/platform_choice.h"

namespace ferrowyn {
namespace {

// Long enough for an owner to encode a large image, short enough that a hung owner costs a tick.
constexpr std::chrono::milliseconds kOwnerTimeout{2000};
constexpr std::chrono::milliseconds kGuiOwnerTimeout{500};
// A compositor that has not answered by then is taken as one without data control.
constexpr std::chrono::milliseconds kCompositorTimeout{2000};

// Texts beyond this are far over what is reported, and are not read at all.
constexpr std::size_t kMaxTextTransferBytes = 16u << 20;
constexpr std::size_t kMaxImageTransferBytes = 256u << 20;

// For the benchmarks' baseline and the fallback's tests: FERROWYN_BENCH_XWAYLAND_CLIPBOARD=1 keeps
// the clipboard on XWayland's mirror even where the compositor offers data control.
bool data_control_refused(const EnvironmentLookup& environment) {
    return environment("FERROWYN_BENCH_XWAYLAND_CLIPBOARD") == std::optional<std::string>("1");
}

PlatformClipboard data_control_clipboard(const std::shared_ptr<WaylandDataControl>& control,
                                         const ImageDecoder& decode) {
    const WaylandReadLimits watcher{{kMaxTextTransferBytes, kOwnerTimeout, 5 * kOwnerTimeout},
                                    {kMaxImageTransferBytes, kOwnerTimeout, 5 * kOwnerTimeout}};
    // The GUI thread reads only for "capture_clipboard_now" and for a write that depends on what
    // the clipboard holds; it gives a slow owner less time than the watcher does.
    const WaylandReadLimits gui{{kMaxTextTransferBytes, kGuiOwnerTimeout, 4 * kGuiOwnerTimeout},
                                {kMaxImageTransferBytes, kGuiOwnerTimeout, 4 * kGuiOwnerTimeout}};
    const std::string protocol(protocol_name(control->protocol()));
    return {std::make_shared<WaylandClipboardSource>(control, decode, gui),
            std::make_shared<WaylandClipboardWriter>(control),
            [control, decode, watcher]() -> std::unique_ptr<ClipboardSource> {
                return std::make_unique<WaylandClipboardSource>(control, decode, watcher);
            },
            control->protocol() == DataControlProtocol::Ext ? ClipboardWay::ExtDataControl
                                                            : ClipboardWay::WlrDataControl,
            "Ferrowyn Desktop reads and writes the clipboard through the compositor's " + protocol};
}

}  // namespace

PlatformClipboard open_clipboard(const ImageDecoder& decode) {
    const EnvironmentLookup environment = system_environment();
    const bool wayland = is_wayland_session(environment);
    std::string why_not;
    if (wayland && data_control_refused(environment)) {
        why_not = "FERROWYN_BENCH_XWAYLAND_CLIPBOARD is set";
    } else if (wayland) {
        auto control = WaylandDataControl::connect(kCompositorTimeout);
        if (control) return data_control_clipboard(std::move(control).value(), decode);
        why_not = control.error().message;
    }
    const ClipboardWay way =
        fallback_clipboard_way(wayland, QGuiApplication::platformName().toStdString());
    std::string reason =
        "Ferrowyn Desktop reaches the clipboard through " + std::string(clipboard_way_label(way));
    if (!why_not.empty()) reason += ", not Wayland's data control: " + why_not;
    return {
        std::make_shared<QtClipboardSource>(), std::make_shared<QtClipboardWriter>(),
        [decode]() -> std::unique_ptr<ClipboardSource> { return X11ClipboardSource::open(decode); },
        way, std::move(reason)};
}

std::unique_ptr<GlobalHotkey> make_global_hotkey() {
    return std::make_unique<X11GlobalHotkey>();
}

std::unique_ptr<DesktopShortcut> make_desktop_shortcut() {
    return std::make_unique<PortalGlobalShortcut>();
}

std::unique_ptr<InputFocus> make_input_focus() {
    return std::make_unique<X11InputFocus>();
}

}  // namespace ferrowyn
