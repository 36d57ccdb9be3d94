// The operating-system parts of the host, made by the one platform chosen at build time
// (platform.cmake: linux/ or fake/), so that no other code names a platform's own types.
#pragma once

#include <memory>

#include "platform/clipboard.h"
#include "platform/desktop_shortcut.h"
#include "platform/global_hotkey.h"
#include "platform/input_focus.h"

namespace ferrowyn {

// The GUI thread's clipboard: the reader behind "capture_clipboard_now" and the writer.
struct GuiClipboard {
    std::shared_ptr<ClipboardSource> source;
    std::shared_ptr<ClipboardWriter> writer;
};

// Call on the GUI thread once the application object exists.
GuiClipboard open_gui_clipboard();

// The watcher thread's own clipboard reader, decoding images with `decode`; nullptr when there
// is no system clipboard to watch (no display).
std::unique_ptr<ClipboardSource> open_watcher_clipboard(const ImageDecoder& decode);

// The picker hotkey; nothing is grabbed until it is registered.
std::unique_ptr<GlobalHotkey> make_global_hotkey();

// The desktop's own shortcut service (the portal's GlobalShortcuts); call on the GUI thread.
std::unique_ptr<DesktopShortcut> make_desktop_shortcut();

// Who holds the input focus, and handing it to another program's window to paste there; call
// once the application object exists.
std::unique_ptr<InputFocus> make_input_focus();

}  // namespace ferrowyn
