// Start-up decisions made before Qt runs: the command line and the Qt platform for the session.
#include <gtest/gtest.h>

#include <vector>

#include "app/command_line.h"
#include "platform/fake/fake_environment.h"
#include "platform/platform_choice.h"

namespace ferrowyn {
namespace {

TEST(CommandLine, KnowsOnlyItsTwoOptions) {
    struct Case {
        std::vector<std::string_view> arguments;
        std::optional<LaunchAction> action;  // nullopt: refused
    };
    const Case cases[] = {
        {{}, LaunchAction::Run},
        {{"--toggle-picker"}, LaunchAction::TogglePicker},
        {{"--help"}, LaunchAction::Help},
        {{"-h"}, std::nullopt},
        {{"--toggle-picker", "--help"}, LaunchAction::Help},
        {{"--toggle"}, std::nullopt},
        {{"--toggle-picker", "extra"}, std::nullopt},
        {{"-platform"}, std::nullopt},
        {{""}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.empty() ? "(none)" : std::string(c.arguments.back()));
        const auto parsed = parse_command_line(c.arguments);
        ASSERT_EQ(parsed.ok(), c.action.has_value());
        if (parsed) {
            EXPECT_EQ(parsed.value(), *c.action);
        } else {
            EXPECT_NE(parsed.error().message.find("--help lists the options"), std::string::npos);
        }
    }
    EXPECT_NE(help_text().find("--toggle-picker"), std::string::npos);
    EXPECT_NE(help_text().find("--help"), std::string::npos);
}

TEST(PlatformChoice, XWaylandInAWaylandSessionUnlessTheUserChose) {
    struct Case {
        const char* label;
        std::map<std::string, std::string> env;
        std::optional<std::string> platform;
        const char* reason_starts;
    };
    const Case cases[] = {
        {"a desktop's Wayland session",
         {{"XDG_SESSION_TYPE", "wayland"}, {"WAYLAND_DISPLAY", "wayland-0"}, {"DISPLAY", ":0"}},
         "xcb",
         "Ferrowyn Desktop runs on XWayland (DISPLAY :0)"},
        {"WAYLAND_DISPLAY alone marks the session",
         {{"WAYLAND_DISPLAY", "wayland-1"}, {"DISPLAY", ":1"}},
         "xcb",
         "Ferrowyn Desktop runs on XWayland"},
        {"the user's QT_QPA_PLATFORM wins",
         {{"XDG_SESSION_TYPE", "wayland"}, {"DISPLAY", ":0"}, {"QT_QPA_PLATFORM", "wayland"}},
         std::nullopt,
         "Ferrowyn Desktop runs on the Qt platform that QT_QPA_PLATFORM names (wayland)"},
        {"an empty QT_QPA_PLATFORM is no choice",
         {{"XDG_SESSION_TYPE", "wayland"}, {"DISPLAY", ":0"}, {"QT_QPA_PLATFORM", ""}},
         "xcb",
         "Ferrowyn Desktop runs on XWayland"},
        {"no XWayland",
         {{"XDG_SESSION_TYPE", "wayland"}, {"WAYLAND_DISPLAY", "wayland-0"}},
         std::nullopt,
         "Ferrowyn Desktop runs on Wayland: the session has no XWayland"},
        {"an empty DISPLAY is no XWayland",
         {{"WAYLAND_DISPLAY", "wayland-0"}, {"DISPLAY", ""}},
         std::nullopt,
         "Ferrowyn Desktop runs on Wayland"},
        {"an X11 session is left alone",
         {{"XDG_SESSION_TYPE", "x11"}, {"DISPLAY", ":0"}},
         std::nullopt,
         "Ferrowyn Desktop runs on X11 (DISPLAY :0)"},
        {"no display at all", {}, std::nullopt, "Ferrowyn Desktop leaves the platform to Qt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const PlatformChoice choice = choose_platform(fake_environment(c.env));
        EXPECT_EQ(choice.qpa_platform, c.platform);
        EXPECT_EQ(choice.reason.rfind(c.reason_starts, 0), 0U) << choice.reason;
    }
}

}  // namespace
}  // namespace ferrowyn
