// The window operations the picker toggle and the window commands need; each may fail on its own.
#pragma once

#include <functional>
#include <optional>

#include "common/result.h"

namespace ferrowyn {

class WindowControl {
  public:
    virtual ~WindowControl() = default;
    // Queries answer nullopt when the window system cannot tell.
    virtual std::optional<bool> is_visible() const = 0;
    virtual std::optional<bool> is_focused() const = 0;
    // Operations answer the window system's error when they failed.
    virtual Status show() = 0;
    virtual Status unminimize() = 0;
    virtual Status focus() = 0;
    virtual Status hide() = 0;
};

// Finds the window "main"; answers nullptr when it does not exist (the pointer is not owned).
using WindowLookup = std::function<WindowControl*()>;

}  // namespace ferrowyn
