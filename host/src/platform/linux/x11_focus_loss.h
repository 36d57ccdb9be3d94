// Reports when one window loses the X input focus, read from the events on Qt's own connection.
#pragma once

#include <QAbstractNativeEventFilter>
#include <functional>

#include "platform/input_focus.h"

namespace ferrowyn {

class X11FocusLossFilter final : public QAbstractNativeEventFilter {
  public:
    // Installs itself on the application; it is removed again when destroyed.
    X11FocusLossFilter(NativeWindowId window, std::function<void()> on_loss);
    ~X11FocusLossFilter() override;
    X11FocusLossFilter(const X11FocusLossFilter&) = delete;
    X11FocusLossFilter& operator=(const X11FocusLossFilter&) = delete;

    // Never takes an event from Qt: it only looks.
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr* result) override;

  private:
    NativeWindowId window_;
    std::function<void()> on_loss_;
};

}  // namespace ferrowyn
