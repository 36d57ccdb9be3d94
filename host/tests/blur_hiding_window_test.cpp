// Hiding on focus loss over a fake window: only when the page allows it, the window is still
// shown, the focus is known to be elsewhere and the window was not brought up again meanwhile.
#include "app/blur_hiding_window.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/toggle_picker.h"
#include "bridge/recording_event_sink.h"
#include "platform/fake/fake_window_control.h"

namespace ferrowyn {
namespace {

using Calls = std::vector<std::string>;

struct BlurCase {
    const char* label;
    bool allowed;
    bool visible;
    bool focused;
    bool queries_fail;
    bool hides;
};

TEST(BlurHidingWindow, HidesOnlyWhenAllowedShownAndTheFocusIsElsewhere) {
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
        BlurHidingWindow blur(window);
        blur.set_allowed(c.allowed);
        EXPECT_EQ(blur.focus_left(blur.focus_lost()), c.hides);
        EXPECT_EQ(window.calls, c.hides ? Calls{"hide"} : Calls{});
    }
}

TEST(BlurHidingWindow, NeverHidesBeforeThePageHasSpokenNorWhenTheHideIsRefused) {
    FakeWindowControl window;
    window.visible = true;
    BlurHidingWindow blur(window);
    EXPECT_FALSE(blur.focus_left(blur.focus_lost()));
    EXPECT_TRUE(window.calls.empty());

    blur.set_allowed(true);
    window.operations_fail = true;
    EXPECT_FALSE(blur.focus_left(blur.focus_lost()));
}

// The hotkey pressed right after the window lost the focus brings it up, and the window manager
// hands the focus over a little later: the check of the earlier loss must not take it down.
TEST(BlurHidingWindow, AWindowBroughtUpAgainSinceTheLossStays) {
    FakeWindowControl window;
    window.visible = true;
    BlurHidingWindow blur(window);
    blur.set_allowed(true);
    const auto lost = blur.focus_lost();
    RecordingEventSink events;
    toggle_picker([&blur] { return &blur; }, events);
    window.focused = false;  // not there yet
    EXPECT_FALSE(blur.focus_left(lost));
    EXPECT_TRUE(window.visible);
    // A later loss counts again.
    EXPECT_TRUE(blur.focus_left(blur.focus_lost()));
}

}  // namespace
}  // namespace ferrowyn
