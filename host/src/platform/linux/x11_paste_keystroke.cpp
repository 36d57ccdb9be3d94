// The paste keystroke through XTest on Qt's own Xlib display.
#include <QGuiApplication>
#include <array>
#include <string>
#include <utility>

#include "platform/linux/clipboard_qt.h"
#include "platform/linux/x11_input_focus.h"

// Xlib's macros (Bool, Status, None) break Qt headers, so X11 comes last.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
// Xlib's Status is an int; the name is ours from here on.
#undef Status

namespace ferrowyn {
namespace {

Display* qt_display() {
    auto* x11 = qGuiApp == nullptr ? nullptr
                                   : qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 == nullptr ? nullptr : x11->display();
}

bool has_xtest(Display* display) {
    int event_base = 0;
    int error_base = 0;
    int major = 0;
    int minor = 0;
    return XTestQueryExtension(display, &event_base, &error_base, &major, &minor) != 0;
}

// The modifier and the key of a keystroke, as key symbols with the name the user would see.
struct KeySymbols {
    KeySym modifier;
    KeySym key;
    const char* name;
};

KeySymbols symbols_of(PasteKeystroke keystroke) {
    if (keystroke == PasteKeystroke::ShiftInsert) return {XK_Shift_L, XK_Insert, "Shift+Insert"};
    return {XK_Control_L, XK_v, "Ctrl+V"};
}

}  // namespace

Status X11InputFocus::keystrokes_available() const {
    Display* display = qt_display();
    if (display == nullptr) return Error{"no X11 display"};
    if (!has_xtest(display)) return Error{"the X server has no XTest extension"};
    return {};
}

Status X11InputFocus::send_paste_keystroke(PasteKeystroke keystroke) {
    if (Status ready = keystrokes_available(); !ready) return ready;
    Display* display = qt_display();
    const KeySymbols symbols = symbols_of(keystroke);
    const KeyCode modifier = XKeysymToKeycode(display, symbols.modifier);
    const KeyCode key = XKeysymToKeycode(display, symbols.key);
    if (modifier == 0 || key == 0) {
        return Error{std::string("the keyboard has no keys for ") + symbols.name};
    }
    if (keystroke == PasteKeystroke::ShiftInsert) {
        if (Status offered = offer_clipboard_as_selection(); !offered) {
            return offered;
        }
    }
    const std::array<std::pair<KeyCode, bool>, 4> presses = {
        {{modifier, true}, {key, true}, {key, false}, {modifier, false}}};
    for (const auto& [code, down] : presses) {
        XTestFakeKeyEvent(display, code, down ? True : False, CurrentTime);
    }
    XFlush(display);
    return {};
}

}  // namespace ferrowyn
