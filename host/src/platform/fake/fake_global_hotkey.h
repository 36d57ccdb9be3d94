// A hotkey pressed by calling press(): the test double of GlobalHotkey, and the fallback where
// the platform has no global hotkey (it then refuses to register).
#pragma once

#include <functional>
#include <optional>
#include <utility>

#include "platform/global_hotkey.h"

namespace ferrowyn {

class FakeGlobalHotkey final : public GlobalHotkey {
  public:
    // Makes registration fail with this error (nullopt: it succeeds).
    std::optional<HotkeyError> refusal;

    Result<void, HotkeyError> register_picker_hotkey(std::function<void()> on_press) override {
        if (refusal) return *refusal;
        on_press_ = std::move(on_press);
        return {};
    }

    // One press of the registered hotkey; nothing happens before registration.
    void press() const {
        if (on_press_) on_press_();
    }

  private:
    std::function<void()> on_press_;
};

}  // namespace ferrowyn
