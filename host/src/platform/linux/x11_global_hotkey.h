// Ctrl+Shift+V as a passive key grab on the X11 root window, read from Qt's own xcb connection.
#pragma once

#include <QAbstractNativeEventFilter>
#include <cstdint>
#include <functional>
#include <vector>

#include "hotkey/hotkey_filter.h"
#include "platform/global_hotkey.h"

struct xcb_connection_t;

namespace ferrowyn {

class X11GlobalHotkey final : public GlobalHotkey, public QAbstractNativeEventFilter {
  public:
    X11GlobalHotkey() = default;
    ~X11GlobalHotkey() override;
    X11GlobalHotkey(const X11GlobalHotkey&) = delete;
    X11GlobalHotkey& operator=(const X11GlobalHotkey&) = delete;

    Result<void, HotkeyError> register_picker_hotkey(std::function<void()> on_press) override;
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr* result) override;

  private:
    void ungrab();

    xcb_connection_t* connection_ = nullptr;
    std::uint32_t root_ = 0;
    std::uint8_t keycode_ = 0;
    std::uint16_t lock_masks_ = 0;
    std::vector<std::uint16_t> grabbed_;
    bool filtering_ = false;
    KeyRepeatFilter repeat_;
    std::function<void()> on_press_;
};

}  // namespace ferrowyn
