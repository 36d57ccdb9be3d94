// WindowControl over a Qt top-level widget.
#pragma once

#include <QPointer>
#include <QWidget>
#include <optional>

#include "platform/input_focus.h"
#include "platform/window_control.h"

namespace ferrowyn {

class QtWindowControl final : public WindowControl {
  public:
    // Asks `probe` (not owned; null for none) who holds the input focus: Qt's own idea of the
    // active window trails the window system's focus events, and after another program's window
    // came and went it was seen to stay false while this window held the focus. Without a probe,
    // or when it cannot tell, focus is Qt's active window.
    explicit QtWindowControl(QWidget& window, const InputFocusProbe* probe = nullptr)
        : window_(&window), probe_(probe) {}

    std::optional<bool> is_visible() const override;
    std::optional<bool> is_focused() const override;
    Status show() override;
    Status unminimize() override;
    Status focus() override;
    Status hide() override;

  private:
    QPointer<QWidget> window_;
    const InputFocusProbe* probe_;
};

}  // namespace ferrowyn
