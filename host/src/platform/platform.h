// The operating-system parts of the host, made by the one platform chosen at build time
// (platform.cmake: linux/ or fake/), so that no other code names a platform's own types.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/clipboard.h"
#include "platform/clipboard_way.h"
#include "platform/desktop_shortcut.h"
#include "platform/global_hotkey.h"
#include "platform/input_focus.h"

namespace ferrowyn {

// The clipboard as the platform reaches it: the GUI thread's reader (behind
// "capture_clipboard_now") and writer, and the way to open the watcher thread's own reader.
struct PlatformClipboard {
    std::shared_ptr<ClipboardSource> gui_source;
    std::shared_ptr<ClipboardWriter> writer;
    // Opens a reader for the watcher thread on the same clipboard; it answers nullptr when there
    // is no system clipboard to watch (no display).
    std::function<std::unique_ptr<ClipboardSource>()> open_watcher_source;
    ClipboardWay way = ClipboardWay::InMemory;
    // One line for the log: the way and why.
    std::string reason;
};

// Call on the GUI thread once the application object exists; images the clipboard holds are
// decoded with `decode`. In a Wayland session whose compositor offers data control, reads and
// writes go through it (while the window may run on XWayland); elsewhere through X11 and Qt.
PlatformClipboard open_clipboard(const ImageDecoder& decode);

// The picker hotkey; nothing is grabbed until it is registered.
std::unique_ptr<GlobalHotkey> make_global_hotkey();

// The desktop's own shortcut service (the portal's GlobalShortcuts); call on the GUI thread.
std::unique_ptr<DesktopShortcut> make_desktop_shortcut();

// Who holds the input focus, and handing it to another program's window to paste there; call
// once the application object exists.
std::unique_ptr<InputFocus> make_input_focus();

}  // namespace ferrowyn
