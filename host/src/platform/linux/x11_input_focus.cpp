// GetInputFocus, WM_CLASS and focus requests through Qt's own xcb connection.
#include "platform/linux/x11_input_focus.h"

#include <QGuiApplication>

#include <xcb/xcb.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <span>
#include <string_view>

#include "platform/linux/x11_focus_loss.h"
#include "platform/linux/xcb_reply.h"

namespace ferrowyn {
namespace {

// A window tree deeper than this is not one a window manager makes; the walk stops there.
constexpr int kMaxAncestors = 32;
// _NET_ACTIVE_WINDOW's source indication for a pager: window managers honour it without
// focus-stealing prevention, which is what a user's explicit pick asks for.
constexpr std::uint32_t kSourcePager = 2;

xcb_connection_t* qt_connection() {
    auto* x11 = qGuiApp == nullptr ? nullptr
                                   : qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 == nullptr ? nullptr : x11->connection();
}

xcb_window_t root_of(xcb_connection_t* connection) {
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    if (screen == nullptr) return XCB_WINDOW_NONE;
    return screen->root;
}

xcb_atom_t atom(xcb_connection_t* connection, std::string_view name) {
    const auto reply = xcb_owned(xcb_intern_atom_reply(
        connection,
        xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(name.size()), name.data()),
        nullptr));
    if (!reply) return XCB_ATOM_NONE;
    return reply->atom;
}

// The window's WM_CLASS property; a null reply when the window does not exist.
XcbPtr<xcb_get_property_reply_t> wm_class_property(xcb_connection_t* connection,
                                                   xcb_window_t window) {
    return xcb_owned(xcb_get_property_reply(
        connection,
        xcb_get_property(connection, 0, window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 0, 256),
        nullptr));
}

bool has_property(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property) {
    const auto reply = xcb_owned(xcb_get_property_reply(
        connection,
        xcb_get_property(connection, 0, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 0),
        nullptr));
    return reply && reply->type != XCB_ATOM_NONE;
}

bool window_manager_activates(xcb_connection_t* connection, xcb_window_t root,
                              xcb_atom_t active_window) {
    const xcb_atom_t supported = atom(connection, "_NET_SUPPORTED");
    const auto reply = xcb_owned(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, root, supported, XCB_ATOM_ATOM, 0, 4096),
        nullptr));
    if (!reply || reply->format != 32) return false;
    const std::span atoms(
        static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get())),
        static_cast<std::size_t>(xcb_get_property_value_length(reply.get())) / sizeof(xcb_atom_t));
    return std::find(atoms.begin(), atoms.end(), active_window) != atoms.end();
}

}  // namespace

X11InputFocus::X11InputFocus() = default;
X11InputFocus::~X11InputFocus() = default;

void X11InputFocus::watch_focus_loss(NativeWindowId window, const std::function<void()>& on_loss) {
    focus_loss_.reset();
    if (qt_connection() == nullptr) return;
    focus_loss_ = std::make_unique<X11FocusLossFilter>(window, on_loss);
}

std::optional<NativeWindowId> X11InputFocus::focused_window() const {
    xcb_connection_t* connection = qt_connection();
    if (connection == nullptr) return std::nullopt;
    const auto reply =
        xcb_owned(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    if (!reply) return std::nullopt;
    return NativeWindowId{reply->focus};
}

std::optional<NativeWindowId> X11InputFocus::focused_app_window() const {
    xcb_connection_t* connection = qt_connection();
    const auto focused = focused_window();
    if (connection == nullptr || !focused) return std::nullopt;
    const xcb_window_t root = root_of(connection);
    // The window manager marks the windows it manages with WM_STATE; without a window manager
    // WM_CLASS is what an application's top-level window carries.
    const xcb_atom_t wm_state = atom(connection, "WM_STATE");
    auto window = static_cast<xcb_window_t>(*focused);
    for (int depth = 0; depth < kMaxAncestors; ++depth) {
        if (window == XCB_WINDOW_NONE || window == XCB_INPUT_FOCUS_POINTER_ROOT || window == root) {
            return std::nullopt;
        }
        if ((wm_state != XCB_ATOM_NONE && has_property(connection, window, wm_state)) ||
            has_property(connection, window, XCB_ATOM_WM_CLASS)) {
            return NativeWindowId{window};
        }
        const auto tree = xcb_owned(
            xcb_query_tree_reply(connection, xcb_query_tree(connection, window), nullptr));
        if (!tree) return std::nullopt;
        window = tree->parent;
    }
    return std::nullopt;
}

std::optional<WindowClass> X11InputFocus::window_class(NativeWindowId window) const {
    xcb_connection_t* connection = qt_connection();
    if (connection == nullptr) return std::nullopt;
    const auto property = wm_class_property(connection, static_cast<xcb_window_t>(window));
    if (!property) return std::nullopt;
    // "instance\0class\0", either part possibly missing.
    const std::string_view value(
        static_cast<const char*>(xcb_get_property_value(property.get())),
        static_cast<std::size_t>(std::max(0, xcb_get_property_value_length(property.get()))));
    const std::size_t end = value.find('\0');
    WindowClass names;
    names.instance = std::string(value.substr(0, end));
    if (end != std::string_view::npos) {
        const std::string_view rest = value.substr(end + 1);
        names.name = std::string(rest.substr(0, rest.find('\0')));
    }
    return names;
}

Status X11InputFocus::request_focus(NativeWindowId window) {
    xcb_connection_t* connection = qt_connection();
    if (connection == nullptr) return Error{"no X11 display"};
    const xcb_window_t root = root_of(connection);
    const auto target = static_cast<xcb_window_t>(window);
    const xcb_atom_t active_window = atom(connection, "_NET_ACTIVE_WINDOW");
    if (active_window != XCB_ATOM_NONE &&
        window_manager_activates(connection, root, active_window)) {
        xcb_client_message_event_t message{};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = target;
        message.type = active_window;
        message.data.data32[0] = kSourcePager;
        message.data.data32[1] = XCB_CURRENT_TIME;
        // xcb_send_event takes the event as the 32 bytes of the wire format.
        std::array<char, 32> wire{};
        std::memcpy(wire.data(), &message, sizeof(message));
        xcb_send_event(connection, 0, root,
                       XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       wire.data());
    } else {
        const std::uint32_t above = XCB_STACK_MODE_ABOVE;
        xcb_configure_window(connection, target, XCB_CONFIG_WINDOW_STACK_MODE, &above);
        xcb_set_input_focus(connection, XCB_INPUT_FOCUS_PARENT, target, XCB_CURRENT_TIME);
    }
    xcb_flush(connection);
    return {};
}

}  // namespace ferrowyn
