// Pasting into the window that had the focus before the picker: the keystroke per WM_CLASS, what
// is remembered when the picker shows, and the command over the fake platform.
#include "app/previous_window.h"

#include <gtest/gtest.h>

#include "app/commands.h"
#include "app/toggle_picker.h"
#include "app/tray_menu_actions.h"
#include "bridge/recording_event_sink.h"
#include "platform/fake/fake_environment.h"
#include "platform/fake/fake_input_focus.h"
#include "platform/fake/fake_window_control.h"

namespace ferrowyn {
namespace {

using nlohmann::json;

TEST(PasteKeystroke, TerminalsGetShiftInsertEverythingElseCtrlV) {
    struct Case {
        WindowClass window;
        PasteKeystroke expected;
    };
    const Case cases[] = {
        {{"xterm", "XTerm"}, PasteKeystroke::ShiftInsert},
        {{"urxvt", "URxvt"}, PasteKeystroke::ShiftInsert},
        {{"gnome-terminal-server", "Gnome-terminal"}, PasteKeystroke::ShiftInsert},
        {{"konsole", "konsole"}, PasteKeystroke::ShiftInsert},
        {{"Alacritty", "Alacritty"}, PasteKeystroke::ShiftInsert},
        {{"kitty", "kitty"}, PasteKeystroke::ShiftInsert},
        {{"st-256color", "st-256color"}, PasteKeystroke::ShiftInsert},
        // Either name is enough: a renamed instance of a known class, and the other way round.
        {{"work-shell", "XTerm"}, PasteKeystroke::ShiftInsert},
        {{"xterm", "CustomClass"}, PasteKeystroke::ShiftInsert},
        {{"Navigator", "firefox"}, PasteKeystroke::ControlV},
        {{"gedit", "Gedit"}, PasteKeystroke::ControlV},
        {{"fw-paste-target", "FwPasteTarget"}, PasteKeystroke::ControlV},
        // Whole names only: no prefix, suffix or substring matches.
        {{"xterminal-notes", "Xterms"}, PasteKeystroke::ControlV},
        {{"best", "stx"}, PasteKeystroke::ControlV},
        {{"", ""}, PasteKeystroke::ControlV},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window.instance + " / " + c.window.name);
        EXPECT_EQ(paste_keystroke_for(c.window), c.expected);
    }
}

TEST(RememberedWindow, TheFocusedAppWindowUnlessItIsOurs) {
    constexpr NativeWindowId own = 7;
    struct Case {
        const char* label;
        std::optional<NativeWindowId> remembered;
        std::optional<NativeWindowId> focused_app;
        std::optional<NativeWindowId> own_window;
        std::optional<NativeWindowId> expected;
    };
    const Case cases[] = {
        {"another program's window", std::nullopt, 100, own, 100},
        {"it replaces the earlier one", 100, 200, own, 200},
        {"our own window keeps the earlier one", 100, own, own, 100},
        {"our own window with nothing earlier", std::nullopt, own, own, std::nullopt},
        {"no application window focused forgets", 100, std::nullopt, own, std::nullopt},
        {"before our window exists", 100, 200, std::nullopt, 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(window_to_remember(c.remembered, c.focused_app, c.own_window), c.expected);
    }
}

TEST(PastePlan, NeedsARememberedWindowThatStillExists) {
    const auto none = paste_plan(std::nullopt, WindowClass{"xterm", "XTerm"});
    ASSERT_FALSE(none);
    EXPECT_EQ(none.error().message, "no window had the input focus before the picker came up");
    const auto gone = paste_plan(100, std::nullopt);
    ASSERT_FALSE(gone);
    EXPECT_EQ(gone.error().message, "the window that had the input focus is gone");
    EXPECT_EQ(paste_plan(100, WindowClass{}).value(), PasteKeystroke::ControlV);
}

class CountingClock final : public Clock {
  public:
    int sleeps = 0;
    std::int64_t wall_milliseconds() override { return 0; }
    bool sleep_for(std::chrono::milliseconds, std::stop_token) override {
        ++sleeps;
        return true;
    }
};

constexpr NativeWindowId kOwn = 7;
constexpr NativeWindowId kEditor = 100;
constexpr NativeWindowId kTerminal = 200;

struct PasteFixture : ::testing::Test {
    void SetUp() override {
        focus.windows = {{kOwn, {"ferrowyn-desktop", "Ferrowyn"}},
                         {kEditor, {"gedit", "Gedit"}},
                         {kTerminal, {"xterm", "XTerm"}}};
        register_host_commands(
            registry,
            HostServices{
                state, events, lookup, fake_environment({}), nullptr, nullptr, {}, &previous, {}});
    }
    // The hotkey as the host wires it: remember, then show; the picker then holds the focus.
    void press_hotkey_in(NativeWindowId window) {
        focus.focused = window;
        toggle_picker(lookup, events, [this] { previous.remember(); });
        focus.focused = kOwn;
    }
    CommandResult paste() { return registry.dispatch(kPasteCommand, json::object()); }

    DesktopState state;
    RecordingEventSink events;
    FakeWindowControl window;
    FakeInputFocus focus;
    CountingClock clock;
    PreviousWindow previous{focus, [] { return std::optional<NativeWindowId>(kOwn); }, clock};
    WindowLookup lookup = [this] { return &window; };
    CommandRegistry registry;
};

TEST_F(PasteFixture, HidesThePickerFocusesTheRememberedWindowAndSendsItsKeystroke) {
    for (const auto& [target, keystroke] : {std::pair{kEditor, PasteKeystroke::ControlV},
                                            std::pair{kTerminal, PasteKeystroke::ShiftInsert}}) {
        SCOPED_TRACE(target);
        focus.sent.clear();
        press_hotkey_in(target);
        ASSERT_TRUE(window.visible);
        EXPECT_EQ(paste().value(), nullptr);
        EXPECT_FALSE(window.visible);
        EXPECT_EQ(focus.focus_requests.back(), target);
        EXPECT_EQ(focus.sent, (std::vector<FakeInputFocus::SentKeystroke>{{target, keystroke}}));
    }
}

TEST_F(PasteFixture, FailuresNameWhyAndSendNothing) {
    EXPECT_EQ(paste().error().message,
              "Failed to paste: no window had the input focus before the picker came up");

    press_hotkey_in(kEditor);
    focus.no_keystrokes = "the X server has no XTest extension";
    EXPECT_EQ(paste().error().message, "Failed to paste: the X server has no XTest extension");
    EXPECT_TRUE(window.visible);

    focus.no_keystrokes.reset();
    focus.windows.erase(kEditor);
    EXPECT_EQ(paste().error().message,
              "Failed to paste: the window that had the input focus is gone");
    EXPECT_TRUE(focus.focus_requests.empty());
    EXPECT_TRUE(focus.sent.empty());
}

TEST_F(PasteFixture, AWindowThatNeverTakesTheFocusGetsNoKeystroke) {
    press_hotkey_in(kEditor);
    focus.focus_requests_ignored = true;
    EXPECT_EQ(paste().error().message, "Failed to paste: the window did not take the input focus");
    EXPECT_EQ(clock.sleeps, kFocusWaitSteps);
    EXPECT_TRUE(focus.sent.empty());
}

TEST_F(PasteFixture, EveryWayOfShowingThePickerRemembers) {
    // The hotkey while the picker itself holds the focus hides it; the next press from the
    // picker keeps the window the user came from.
    press_hotkey_in(kEditor);
    toggle_picker(lookup, events, [this] { previous.remember(); });
    EXPECT_FALSE(window.visible);
    focus.focused = kOwn;
    toggle_picker(lookup, events, [this] { previous.remember(); });
    EXPECT_EQ(previous.remembered(), kEditor);

    focus.focused = kTerminal;
    ASSERT_TRUE(registry.dispatch("show_window", json::object()));
    EXPECT_EQ(previous.remembered(), kTerminal);

    static_cast<void>(window.hide());
    focus.focused = kEditor;
    handle_tray_menu_item("open", {state, events, lookup, {}, [this] { previous.remember(); }});
    EXPECT_EQ(previous.remembered(), kEditor);

    focus.focused = std::nullopt;
    ASSERT_TRUE(registry.dispatch("show_window", json::object()));
    EXPECT_EQ(previous.remembered(), std::nullopt);
}

}  // namespace
}  // namespace ferrowyn
