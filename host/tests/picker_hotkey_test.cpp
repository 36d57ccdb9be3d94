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

TEST(PickerHotkey, AKeyHeldByAnotherProgramIsPassedOverInSilence) {
    HotkeyRig rig;
    rig.hotkey.refusal = HotkeyError{true, "Ctrl+Shift+V is held by another program"};
    rig.set_up();
    rig.hotkey.press();
    EXPECT_EQ(rig.presses, 0);
    EXPECT_TRUE(rig.reports.empty());
}

TEST(PickerHotkey, AnyOtherFailureIsReported) {
    HotkeyRig rig;
    rig.hotkey.refusal = HotkeyError{false, "the keyboard has no V key"};
    rig.set_up();
    EXPECT_EQ(rig.reports,
              std::vector<std::string>{"the picker hotkey is off: the keyboard has no V key"});
}

}  // namespace
}  // namespace ferrowyn
