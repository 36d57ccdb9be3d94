// What start-up does with the picker hotkey's outcome.
#include "app/picker_hotkey.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/fake/fake_global_hotkey.h"

namespace ferrowyn {
namespace {

struct HotkeyRig {
    FakeGlobalHotkey hotkey;
    int presses = 0;
    std::vector<std::string> reports;

    void set_up() {
        set_up_picker_hotkey(
            hotkey, [this] { ++presses; },
            [this](const std::string& problem) { reports.push_back(problem); });
    }
};

TEST(PickerHotkey, ARegisteredHotkeyTogglesOnEveryPress) {
    HotkeyRig rig;
    rig.set_up();
    rig.hotkey.press();
    rig.hotkey.press();
    EXPECT_EQ(rig.presses, 2);
    EXPECT_TRUE(rig.reports.empty());
}

// Another program holding the key is expected and passed over in silence; anything else is worth
// a word. Either way the host runs on without the hotkey.
TEST(PickerHotkey, OnlyFailuresOtherThanAHeldKeyAreReported) {
    struct Case {
        HotkeyError refusal;
        std::vector<std::string> reports;
    };
    const Case cases[] = {
        {{true, "Ctrl+Shift+V is held by another program"}, {}},
        {{false, "the keyboard has no V key"},
         {"the picker hotkey is off: the keyboard has no V key"}},
    };
    for (const Case& c : cases) {
        HotkeyRig rig;
        rig.hotkey.refusal = c.refusal;
        rig.set_up();
        rig.hotkey.press();
        EXPECT_EQ(rig.presses, 0) << c.refusal.message;
        EXPECT_EQ(rig.reports, c.reports) << c.refusal.message;
    }
}

}  // namespace
}  // namespace ferrowyn
