// Window queries and operations through QWidget.
#include "window/qt_window_control.h"

namespace ferrowyn {
namespace {

Error window_gone() {
    return {"the window is gone"};
}

}  // namespace

std::optional<bool> QtWindowControl::is_visible() const {
    if (!window_) return std::nullopt;
    return window_->isVisible();
}

std::optional<bool> QtWindowControl::is_focused() const {
    if (!window_) return std::nullopt;
    // A minimised window never counts as focused.
    if (window_->isMinimized()) return false;
    const std::optional<bool> system =
        probe_ ? holds_input_focus(*probe_, static_cast<NativeWindowId>(window_->winId()))
               : std::nullopt;
    return system.value_or(window_->isActiveWindow());
}

Status QtWindowControl::show() {
    if (!window_) return window_gone();
    window_->show();
    return {};
}

Status QtWindowControl::unminimize() {
    if (!window_) return window_gone();
    if (window_->isMinimized())
        window_->setWindowState(window_->windowState() & ~Qt::WindowMinimized);
    return {};
}

Status QtWindowControl::focus() {
    if (!window_) return window_gone();
    window_->raise();
    window_->activateWindow();
    return {};
}

Status QtWindowControl::hide() {
    if (!window_) return window_gone();
    window_->hide();
    return {};
}

}  // namespace ferrowyn
