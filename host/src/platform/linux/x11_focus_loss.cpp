// FocusOut events of one window, from the xcb events Qt hands its native event filters.
#include "platform/linux/x11_focus_loss.h"

#include <QCoreApplication>
#include <utility>

#include <xcb/xcb.h>

namespace ferrowyn {

X11FocusLossFilter::X11FocusLossFilter(NativeWindowId window, std::function<void()> on_loss)
    : window_(window), on_loss_(std::move(on_loss)) {
    if (QCoreApplication::instance() != nullptr) {
        QCoreApplication::instance()->installNativeEventFilter(this);
    }
}

X11FocusLossFilter::~X11FocusLossFilter() {
    if (QCoreApplication::instance() != nullptr) {
        QCoreApplication::instance()->removeNativeEventFilter(this);
    }
}

bool X11FocusLossFilter::nativeEventFilter(const QByteArray& type, void* message, qintptr*) {
    if (type != "xcb_generic_event_t" || message == nullptr) return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The high bit marks events sent by another client; a focus report is one either way.
    if ((event->response_type & 0x7FU) != XCB_FOCUS_OUT) return false;
    const auto* focus = static_cast<const xcb_focus_out_event_t*>(message);
    if (focus->event != window_) return false;
    // A keyboard grab (the hotkey's, a menu's) moves no focus; nor does the focus going to a
    // window inside this one, or a report about the pointer's window.
    if (focus->mode == XCB_NOTIFY_MODE_GRAB || focus->mode == XCB_NOTIFY_MODE_UNGRAB) return false;
    if (focus->detail == XCB_NOTIFY_DETAIL_INFERIOR || focus->detail == XCB_NOTIFY_DETAIL_POINTER) {
        return false;
    }
    if (on_loss_) on_loss_();
    return false;
}

}  // namespace ferrowyn
