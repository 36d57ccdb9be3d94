// An input focus set by hand: the test double of InputFocusProbe, and the fallback where the
// window system cannot be asked (it then cannot tell).
#pragma once

#include <optional>

#include "platform/input_focus.h"

namespace ferrowyn {

class FakeInputFocus final : public InputFocusProbe {
  public:
    std::optional<NativeWindowId> focused;

    std::optional<NativeWindowId> focused_window() const override { return focused; }
};

}  // namespace ferrowyn
