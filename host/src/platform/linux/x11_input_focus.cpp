// GetInputFocus through Qt's own xcb connection.
#include "platform/linux/x11_input_focus.h"

#include <QGuiApplication>

#include <xcb/xcb.h>

#include "platform/linux/xcb_reply.h"

namespace ferrowyn {

std::optional<NativeWindowId> X11InputFocus::focused_window() const {
    auto* x11 = qGuiApp == nullptr ? nullptr
                                   : qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 == nullptr || x11->connection() == nullptr) return std::nullopt;
    xcb_connection_t* connection = x11->connection();
    const auto reply =
        xcb_owned(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    if (!reply) return std::nullopt;
    return NativeWindowId{reply->focus};
}

}  // namespace ferrowyn
