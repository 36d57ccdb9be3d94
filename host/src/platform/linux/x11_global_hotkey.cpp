// Grabbing the picker hotkey for every lock combination and turning its key events into presses.
#include "platform/linux/x11_global_hotkey.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <memory>
#include <utility>

#include "platform/linux/xcb_reply.h"

// Xlib's macros (Bool, Status, None) break Qt headers, so X11 comes last.
#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <xcb/xcb.h>

namespace ferrowyn {
namespace {

constexpr std::uint8_t x_bad_access = 10;

// The modifier bit that carries `keysym` (Num_Lock, Scroll_Lock), or 0 when it is not mapped.
std::uint16_t modifier_mask_of(Display* display, KeySym keysym) {
    const KeyCode code = XKeysymToKeycode(display, keysym);
    if (code == 0) return 0;
    const std::unique_ptr<XModifierKeymap, int (*)(XModifierKeymap*)> map(
        XGetModifierMapping(display), XFreeModifiermap);
    if (!map) return 0;
    for (int modifier = 0; modifier < 8; ++modifier) {
        for (int k = 0; k < map->max_keypermod; ++k) {
            if (map->modifiermap[modifier * map->max_keypermod + k] == code) {
                return static_cast<std::uint16_t>(1U << modifier);
            }
        }
    }
    return 0;
}

}  // namespace

X11GlobalHotkey::~X11GlobalHotkey() {
    if (filtering_ && QCoreApplication::instance() != nullptr) {
        QCoreApplication::instance()->removeNativeEventFilter(this);
    }
    ungrab();
}

void X11GlobalHotkey::ungrab() {
    if (connection_ == nullptr) return;
    for (const std::uint16_t mask : grabbed_) xcb_ungrab_key(connection_, keycode_, root_, mask);
    grabbed_.clear();
    xcb_flush(connection_);
}

Result<void, HotkeyError> X11GlobalHotkey::register_picker_hotkey(std::function<void()> on_press) {
    auto* x11 = qGuiApp == nullptr ? nullptr
                                   : qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 == nullptr || x11->connection() == nullptr || x11->display() == nullptr) {
        return HotkeyError{false, "no X11 display"};
    }
    Display* display = x11->display();
    connection_ = x11->connection();
    root_ = static_cast<std::uint32_t>(DefaultRootWindow(display));
    keycode_ = static_cast<std::uint8_t>(XKeysymToKeycode(display, XK_v));
    if (keycode_ == 0) return HotkeyError{false, "the keyboard has no V key"};

    const std::uint16_t num_lock = modifier_mask_of(display, XK_Num_Lock);
    const std::uint16_t scroll_lock = modifier_mask_of(display, XK_Scroll_Lock);
    lock_masks_ = static_cast<std::uint16_t>(num_lock | scroll_lock | XCB_MOD_MASK_LOCK);
    const auto base = static_cast<std::uint16_t>(XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_SHIFT);

    for (const std::uint16_t mask : grab_masks(base, num_lock, XCB_MOD_MASK_LOCK, scroll_lock)) {
        const xcb_void_cookie_t cookie = xcb_grab_key_checked(
            connection_, 0, root_, mask, keycode_, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
        // Xlib's XGrabKey would hide BadAccess; the checked xcb request reports it.
        if (const auto error = xcb_owned(xcb_request_check(connection_, cookie))) {
            const bool taken = error->error_code == x_bad_access;
            ungrab();
            if (taken) return HotkeyError{true, "Ctrl+Shift+V is held by another program"};
            return HotkeyError{
                false, "the key grab failed (X error " + std::to_string(error->error_code) + ")"};
        }
        grabbed_.push_back(mask);
    }
    on_press_ = std::move(on_press);
    if (!filtering_) {
        QCoreApplication::instance()->installNativeEventFilter(this);
        filtering_ = true;
    }
    return {};
}

bool X11GlobalHotkey::nativeEventFilter(const QByteArray& type, void* message, qintptr*) {
    if (type != "xcb_generic_event_t" || grabbed_.empty()) return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    const std::uint8_t kind = event->response_type & 0x7f;
    if (kind != XCB_KEY_PRESS && kind != XCB_KEY_RELEASE) return false;
    const auto* key = reinterpret_cast<const xcb_key_press_event_t*>(event);
    if (key->detail != keycode_ || key->event != root_) return false;
    const auto wanted = static_cast<std::uint16_t>(XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_SHIFT);
    if (kind == XCB_KEY_RELEASE) {
        repeat_.on_release(key->time);
        return false;
    }
    if (!modifiers_match(key->state, wanted, lock_masks_)) return false;
    if (repeat_.on_press(key->time) && on_press_) on_press_();
    // Not consumed: Qt still sees the event (on the root, no window of ours) and takes its
    // timestamp, which the window manager wants when our window asks for the focus.
    return false;
}

}  // namespace ferrowyn
