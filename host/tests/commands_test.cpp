// The registered host commands through the registry, as the page calls them.
#include "app/commands.h"

#include <gtest/gtest.h>

#include "app/capture_pause.h"
#include "bridge/recording_event_sink.h"
#include "platform/fake/fake_environment.h"
#include "platform/fake/fake_window_control.h"

namespace ferrowyn {
namespace {

using nlohmann::json;
using nlohmann::ordered_json;

struct CommandsFixture : ::testing::Test {
    void SetUp() override {
        state.set_pause_item([this](bool paused) { label = pause_item_label(paused); });
        // The storage key comes from a resolver of the test's own: no credential store is asked.
        const StorageKeyResolver resolver = [this]() -> Result<StorageKey> {
            ++resolves;
            if (key_store_broken) return Error{"no place for a key"};
            KeyBytes bytes{};
            bytes.fill(0xAB);
            return StorageKey{bytes, KeyProtection::KeyFile};
        };
        register_host_commands(
            registry, HostServices{state,
                                   events,
                                   [this] { return &window; },
                                   fake_environment({{"XDG_SESSION_TYPE", "x11"}}),
                                   nullptr,
                                   nullptr,
                                   resolver,
                                   nullptr,
                                   {},
                                   "X11",
                                   nullptr,
                                   [this](bool allow) { allowed.push_back(allow); },
                                   [this](std::string_view note) { notes.emplace_back(note); }});
    }
    CommandResult call(const char* name, const json& args = json::object()) {
        return registry.dispatch(name, args);
    }
    DesktopState state;
    RecordingEventSink events;
    FakeWindowControl window;
    std::vector<bool> allowed;
    std::vector<std::string> notes;
    CommandRegistry registry;
    std::string label = "Pause Capture";
    bool key_store_broken = false;
    int resolves = 0;
};

TEST_F(CommandsFixture, AllNineAndTheAddedOnesAreRegistered) {
    for (const char* name :
         {"capture_clipboard_now", "write_clipboard_text", "write_clipboard_image",
          "set_capture_paused", "get_capture_paused", "hide_window", "show_window",
          "start_desktop_oauth_listener", "stop_desktop_oauth_listener", "open_desktop_oauth_page",
          "get_platform_info", "get_storage_key", "paste_into_previous_window"}) {
        EXPECT_TRUE(registry.contains(name)) << name;
    }
}

TEST_F(CommandsFixture, SetCapturePausedRejectsBadArgumentsAndLeavesTheFlag) {
    for (const json& args : {json::object(), json{{"paused", "true"}}, json{{"paused", 1}}}) {
        EXPECT_FALSE(call("set_capture_paused", args).ok());
    }
    EXPECT_FALSE(state.capture_paused->load());
    EXPECT_TRUE(events.events().empty());

    EXPECT_EQ(call("set_capture_paused", {{"paused", true}, {"extra", 1}}).value(), nullptr);
    EXPECT_EQ(call("get_capture_paused").value(), true);
    EXPECT_EQ(label, "Resume Capture");
    EXPECT_EQ(events.events(), (std::vector<RecordedEvent>{{"capture-paused-changed", true}}));
}

TEST_F(CommandsFixture, WindowCommandsAnswerNull) {
    EXPECT_EQ(call("get_window_visible").value(), false);
    EXPECT_EQ(call("show_window").value(), nullptr);
    EXPECT_TRUE(window.visible);
    EXPECT_EQ(call("get_window_visible").value(), true);
    EXPECT_EQ(call("hide_window").value(), nullptr);
    EXPECT_FALSE(window.visible);
    EXPECT_EQ(events.events(), (std::vector<RecordedEvent>{{"picker-shown", nullptr}}));
}

TEST_F(CommandsFixture, ThePageAllowsHidingOnBlurAndSetsTheTrayNote) {
    EXPECT_FALSE(call("set_hide_on_blur", {{"enabled", "yes"}}).ok());
    EXPECT_EQ(call("set_hide_on_blur", {{"enabled", true}}).value(), nullptr);
    EXPECT_EQ(call("set_hide_on_blur", {{"enabled", false}}).value(), nullptr);
    EXPECT_EQ(allowed, (std::vector<bool>{true, false}));

    EXPECT_FALSE(call("set_tray_attention").ok());
    EXPECT_EQ(call("set_tray_attention", {{"note", "Held back GitHub Token"}}).value(), nullptr);
    EXPECT_EQ(call("set_tray_attention", {{"note", ""}}).value(), nullptr);
    EXPECT_EQ(notes, (std::vector<std::string>{"Held back GitHub Token", ""}));
}

TEST_F(CommandsFixture, PlatformInfoIsTheRecord) {
    const auto info = call("get_platform_info", json(nullptr)).value();
    EXPECT_EQ(info["sessionType"], "x11");
    EXPECT_EQ(info["clipboard"], "X11");
    EXPECT_EQ(info.begin().key(), "os");
}

TEST_F(CommandsFixture, StorageKeyComesFromTheResolverAndIsKeptOnceFound) {
    key_store_broken = true;
    const auto failed = call("get_storage_key");
    ASSERT_FALSE(failed.ok());
    EXPECT_EQ(failed.error().message, "Failed to load storage key: no place for a key");

    key_store_broken = false;
    const auto first = call("get_storage_key").value();
    EXPECT_EQ(first["key"], "q6urq6urq6urq6urq6urq6urq6urq6urq6urq6urq6s=");
    EXPECT_EQ(first["protection"], "key-file");
    EXPECT_EQ(call("get_storage_key").value(), first);
    EXPECT_EQ(resolves, 2);
}

}  // namespace
}  // namespace ferrowyn
