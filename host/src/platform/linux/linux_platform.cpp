// The Linux platform: X11 for the hotkey, the input focus, the paste keystroke and the watcher's
// clipboard, Qt's clipboard on the GUI thread, the desktop portal for a Wayland session's shortcut.
#include "platform/platform.h"

#include <utility>

#include "platform/linux/clipboard_qt.h"
#include "platform/linux/clipboard_x11_source.h"
#include "platform/linux/portal_global_shortcut.h"
#include "platform/linux/x11_global_hotkey.h"
#include "platform/linux/x11_input_focus.h"

namespace ferrowyn {
GuiClipboard open_gui_clipboard() {
    return {std::make_shared<QtClipboardSource>(), std::make_shared<QtClipboardWriter>()};
}

std::unique_ptr<ClipboardSource> open_watcher_clipboard(const ImageDecoder& decode) {
    return X11ClipboardSource::open(decode);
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
