// Tray menu choices by item id.
#include "app/tray_menu_actions.h"

#include <gtest/gtest.h>

#include <optional>

#include "bridge/recording_event_sink.h"
#include "platform/fake/fake_window_control.h"
#include "tray/tray_menu_items.h"

namespace ferrowyn {
namespace {

struct TrayFixture : ::testing::Test {
    TrayMenuContext context() {
        return {state, events, [this] { return &window; },
                [this](int status) { exit_status = status; }};
    }
    DesktopState state;
    RecordingEventSink events;
    FakeWindowControl window;
    std::optional<int> exit_status;
};

TEST_F(TrayFixture, EachItemDoesItsOneThing) {
    handle_tray_menu_item("open", context());
    EXPECT_TRUE(window.visible);
    handle_tray_menu_item("pause", context());
    EXPECT_TRUE(state.capture_paused->load());
    handle_tray_menu_item("dashboard", context());
    EXPECT_FALSE(exit_status.has_value());
    handle_tray_menu_item("quit", context());
    EXPECT_EQ(exit_status, 0);
    const std::vector<RecordedEvent> expected = {
        {"picker-shown", nullptr},
        {"capture-paused-changed", true},
        {"open-dashboard-requested", nullptr},
    };
    EXPECT_EQ(events.events(), expected);
}

TEST_F(TrayFixture, IdsAreComparedExactly) {
    for (const char* id : {"Open", "quit ", "", "pause\n", "dash"})
        handle_tray_menu_item(id, context());
    EXPECT_TRUE(events.events().empty());
    EXPECT_TRUE(window.calls.empty());
    EXPECT_FALSE(exit_status.has_value());
}

TEST(TrayMenuItems, LabelsAndOrder) {
    std::vector<std::string> rows;
    for (const TrayMenuItem& item : tray_menu_items) {
        if (item.separator_before) rows.emplace_back("---");
        rows.push_back(std::string(item.id) + "=" + item.label);
    }
    EXPECT_EQ(rows, (std::vector<std::string>{"open=Open Ferrowyn", "pause=Pause Capture",
                                              "dashboard=Open Web Dashboard", "---",
                                              "quit=Quit Ferrowyn"}));
    EXPECT_STREQ(tray_tooltip, "Ferrowyn \xE2\x80\x94 Cross-App Clipboard Sync");
}

}  // namespace
}  // namespace ferrowyn
