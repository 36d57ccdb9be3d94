// Hiding on focus loss over a fake window: only when the page allows it, the window is still
// shown and the focus is known to be elsewhere.
#include "app/blur_hide.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/fake/fake_window_control.h"

namespace ferrowyn {
namespace {

struct BlurCase {
    const char* label;
    bool allowed;
    bool visible;
    bool focused;
    bool queries_fail;
    bool hides;
};

TEST(BlurHide, HidesOnlyWhenAllowedShownAndTheFocusIsElsewhere) {
    const BlurCase cases[] = {
        {"another window took the focus", true, true, false, false, true},
        {"the page does not allow it", false, true, false, false, false},
        {"the focus came back meanwhile", true, true, true, false, false},
        {"already hidden", true, false, false, false, false},
        {"the window system cannot tell", true, true, false, true, false},
    };
    for (const BlurCase& c : cases) {
        SCOPED_TRACE(c.label);
        FakeWindowControl window;
        window.visible = c.visible;
        window.focused = c.focused;
        window.queries_fail = c.queries_fail;
        BlurHide blur([&window] { return &window; });
        blur.set_allowed(c.allowed);
        EXPECT_EQ(blur.focus_left(), c.hides);
        EXPECT_EQ(window.calls,
                  c.hides ? std::vector<std::string>{"hide"} : std::vector<std::string>{});
    }
}

TEST(BlurHide, NeverHidesBeforeThePageHasSpokenNorWithoutAWindow) {
    FakeWindowControl window;
    window.visible = true;
    BlurHide blur([&window] { return &window; });
    EXPECT_FALSE(blur.focus_left());
    EXPECT_TRUE(window.calls.empty());

    BlurHide without_window([]() -> WindowControl* { return nullptr; });
    without_window.set_allowed(true);
    EXPECT_FALSE(without_window.focus_left());
}

TEST(BlurHide, ARefusedHideIsNoHide) {
    FakeWindowControl window;
    window.visible = true;
    window.operations_fail = true;
    BlurHide blur([&window] { return &window; });
    blur.set_allowed(true);
    EXPECT_FALSE(blur.focus_left());
}

}  // namespace
}  // namespace ferrowyn
