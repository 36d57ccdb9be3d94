// The settings screen's notes on a Wayland session, and the portal's request paths.
#include <gtest/gtest.h>

#include "app/platform_info.h"
#include "app/session_notes.h"
#include "hotkey/portal_names.h"
#include "platform/fake/fake_environment.h"

namespace ferrowyn {
namespace {

TEST(SessionNotes, SayWhatAWaylandSessionLacks) {
    const std::string capture(capture_needs_xwayland_note);
    const std::string bind(bind_toggle_command_note);
    struct Case {
        const char* label;
        SessionFacts facts;
        std::vector<std::string> notes;
    };
    const Case cases[] = {
        {"X11 session", {false, ClipboardWay::X11, false}, {}},
        {"XWayland with the portal shortcut", {true, ClipboardWay::XWayland, true}, {}},
        {"XWayland without it", {true, ClipboardWay::XWayland, false}, {bind}},
        {"data control", {true, ClipboardWay::WlrDataControl, false}, {bind}},
        {"focused window only", {true, ClipboardWay::FocusedWindowOnly, false}, {capture, bind}},
        {"focused window only with the portal shortcut",
         {true, ClipboardWay::FocusedWindowOnly, true},
         {capture}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(session_notes(c.facts), c.notes);
    }
    EXPECT_EQ(bind,
              "Bind Ctrl+Shift+V to `ferrowyn-desktop --toggle-picker` in your desktop's keyboard "
              "settings");
}

TEST(SessionNotes, FollowTheSixMembersOfPlatformInfoAndTheClipboardOnlyWhenThereAreAny) {
    const auto env = fake_environment({{"XDG_SESSION_TYPE", "wayland"}});
    EXPECT_FALSE(platform_info(env).contains("notes"));
    EXPECT_FALSE(platform_info(env).contains("clipboard"));
    const auto info = platform_info(env, {"one", "two"}, "XWayland");
    EXPECT_EQ(info.back(), nlohmann::ordered_json({"one", "two"}));
    EXPECT_EQ(std::prev(info.end()).key(), "notes");
    EXPECT_EQ(std::prev(info.end(), 2).key(), "clipboard");
    EXPECT_EQ(std::prev(info.end(), 3).key(), "isGnomeWayland");
}

TEST(ClipboardWay, WithoutDataControlFollowsQtsPlatform) {
    struct Case {
        bool wayland_session;
        const char* qt_platform;
        ClipboardWay way;
        const char* label;
    };
    const Case cases[] = {
        {false, "xcb", ClipboardWay::X11, "X11"},
        {true, "xcb", ClipboardWay::XWayland, "XWayland"},
        {true, "wayland", ClipboardWay::FocusedWindowOnly, "Wayland (focused window only)"},
        {true, "wayland-egl", ClipboardWay::FocusedWindowOnly, "Wayland (focused window only)"},
        {false, "offscreen", ClipboardWay::InMemory, "in memory only"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.qt_platform);
        EXPECT_EQ(fallback_clipboard_way(c.wayland_session, c.qt_platform), c.way);
        EXPECT_EQ(clipboard_way_label(c.way), c.label);
    }
    EXPECT_EQ(clipboard_way_label(ClipboardWay::ExtDataControl), "Wayland (ext-data-control)");
    EXPECT_EQ(clipboard_way_label(ClipboardWay::WlrDataControl), "Wayland (wlr-data-control)");
}

TEST(PortalNames, RequestPathsFollowTheCallersBusName) {
    EXPECT_EQ(portal_request_path(":1.42", "ferrowyn_7"),
              "/org/freedesktop/portal/desktop/request/1_42/ferrowyn_7");
    EXPECT_EQ(portal_request_path(":12.3.4", "t"),
              "/org/freedesktop/portal/desktop/request/12_3_4/t");
    EXPECT_NE(portal_response_problem(1).find("declined"), std::string::npos);
    EXPECT_NE(portal_response_problem(2).find("response 2"), std::string::npos);
}

}  // namespace
}  // namespace ferrowyn
