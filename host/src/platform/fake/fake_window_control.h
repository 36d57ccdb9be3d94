// A window that records the operations asked of it and can be told to fail; the test double of
// WindowControl.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/window_control.h"

namespace ferrowyn {

class FakeWindowControl final : public WindowControl {
  public:
    bool visible = false;
    bool focused = false;
    bool minimized = false;
    bool queries_fail = false;
    bool operations_fail = false;
    std::vector<std::string> calls;

    std::optional<bool> is_visible() const override {
        if (queries_fail) return std::nullopt;
        return visible;
    }
    std::optional<bool> is_focused() const override {
        if (queries_fail) return std::nullopt;
        return focused && !minimized;
    }
    Status show() override {
        return record("show", [this] { visible = true; });
    }
    Status unminimize() override {
        return record("unminimize", [this] { minimized = false; });
    }
    Status focus() override {
        return record("focus", [this] { focused = true; });
    }
    Status hide() override {
        return record("hide", [this] {
            visible = false;
            focused = false;
        });
    }

  private:
    template <typename Change>
    Status record(const char* name, Change change) {
        calls.emplace_back(name);
        if (operations_fail) return Error{std::string(name) + " was refused"};
        change();
        return {};
    }
};

}  // namespace ferrowyn
