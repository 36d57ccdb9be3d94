// The platform without operating-system code: an in-memory clipboard for the GUI thread, no
// clipboard to watch, no hotkey, and an input focus it cannot tell nor move.
#include "platform/platform.h"

#include "platform/fake/clipboard_fake.h"
#include "platform/fake/fake_global_hotkey.h"
#include "platform/fake/fake_input_focus.h"

namespace ferrowyn {

PlatformClipboard open_clipboard(const ImageDecoder&) {
    // One clipboard behind both, so what the host writes is what "capture_clipboard_now" reads.
    auto clipboard = std::make_shared<FakeClipboard>();
    return {
        clipboard, clipboard, [] { return std::unique_ptr<ClipboardSource>(); },
        ClipboardWay::InMemory,
        "Ferrowyn Desktop keeps its clipboard in memory: this platform has no system clipboard"};
}

std::unique_ptr<GlobalHotkey> make_global_hotkey() {
    auto hotkey = std::make_unique<FakeGlobalHotkey>();
    hotkey->refusal = HotkeyError{false, "this platform has no global hotkey"};
    return hotkey;
}

namespace {

class NoDesktopShortcut final : public DesktopShortcut {
  public:
    void bind_picker_shortcut(std::function<void()>,
                              std::function<void(Status)> on_outcome) override {
        on_outcome(Error{"this platform has no desktop portal"});
    }
};

}  // namespace

std::unique_ptr<DesktopShortcut> make_desktop_shortcut() {
    return std::make_unique<NoDesktopShortcut>();
}

std::unique_ptr<InputFocus> make_input_focus() {
    auto focus = std::make_unique<FakeInputFocus>();
    focus->no_keystrokes = "this platform cannot send keystrokes";
    return focus;
}

}  // namespace ferrowyn
