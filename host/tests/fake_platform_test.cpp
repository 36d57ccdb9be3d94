// The fallback platform: what the host gets where no operating-system code is built.
#include <gtest/gtest.h>

#include "platform/platform.h"

namespace ferrowyn {
namespace {

TEST(FakePlatform, OffersAWorkingGuiClipboardAndNothingThatNeedsTheSystem) {
    const PlatformClipboard clipboard = open_clipboard({});
    ASSERT_TRUE(clipboard.writer->set_text("copied", false));
    EXPECT_EQ(clipboard.gui_source->read_text(), "copied");
    EXPECT_EQ(clipboard.way, ClipboardWay::InMemory);

    EXPECT_EQ(clipboard.open_watcher_source(), nullptr);
    const auto focus = make_input_focus();
    EXPECT_EQ(focus->focused_window(), std::nullopt);
    EXPECT_FALSE(focus->keystrokes_available());
    const auto registered = make_global_hotkey()->register_picker_hotkey([] {});
    ASSERT_FALSE(registered);
    EXPECT_FALSE(registered.error().held_elsewhere);
}

}  // namespace
}  // namespace ferrowyn
