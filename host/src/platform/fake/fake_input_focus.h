// An input focus set by hand over a table of windows: the test double of InputFocus, and the
// fallback where the window system cannot be asked (it then cannot tell and sends nothing).
#pragma once

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/input_focus.h"

namespace ferrowyn {

class FakeInputFocus final : public InputFocus {
  public:
    // The focused window; the fake has no child windows, so it is also the application window.
    std::optional<NativeWindowId> focused;
    // The application windows that exist, by id.
    std::map<NativeWindowId, WindowClass> windows;
    // Makes keystrokes unavailable with this reason (nullopt: they work).
    std::optional<std::string> no_keystrokes;
    // When true, focus requests are taken but the focus never moves (a window manager that
    // ignores them).
    bool focus_requests_ignored = false;

    struct SentKeystroke {
        std::optional<NativeWindowId> focused;
        PasteKeystroke keystroke;
        bool operator==(const SentKeystroke&) const = default;
    };
    std::vector<NativeWindowId> focus_requests;
    std::vector<SentKeystroke> sent;

    std::optional<NativeWindowId> focused_window() const override { return focused; }
    std::optional<NativeWindowId> focused_app_window() const override {
        if (!focused || !windows.contains(*focused)) return std::nullopt;
        return focused;
    }
    std::optional<WindowClass> window_class(NativeWindowId window) const override {
        const auto found = windows.find(window);
        if (found == windows.end()) return std::nullopt;
        return found->second;
    }
    Status keystrokes_available() const override {
        if (no_keystrokes) return Error{*no_keystrokes};
        return {};
    }
    Status request_focus(NativeWindowId window) override {
        focus_requests.push_back(window);
        if (!windows.contains(window)) return Error{"no such window"};
        if (!focus_requests_ignored) focused = window;
        return {};
    }
    Status send_paste_keystroke(PasteKeystroke keystroke) override {
        if (no_keystrokes) return Error{*no_keystrokes};
        sent.push_back({focused, keystroke});
        return {};
    }
};

}  // namespace ferrowyn
