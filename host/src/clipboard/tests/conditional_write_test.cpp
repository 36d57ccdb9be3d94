// The conditional text write that clears a copied secret: it writes only while the clipboard
// still holds what was written before, so a newer copy of the user's survives, and through the
// command it is only ever conditional when asked with a text fingerprint.
#include <gtest/gtest.h>

#include <memory>

#include "bridge/command_registry.h"
#include "bridge/recording_event_sink.h"
#include "clipboard/clipboard_service.h"
#include "clipboard/clipboard_write.h"
#include "clipboard/fingerprint.h"
#include "platform/fake/clipboard_fake.h"
#include "test_bitmaps.h"

namespace ferrowyn {
namespace {

using nlohmann::json;

const std::string kSecret = "sk_live_51HqLyjWDarjtT1zdp7dcXYZ";

struct Rig {
    std::shared_ptr<FakeClipboard> clipboard = std::make_shared<FakeClipboard>();
    DesktopState state;
    RecordingEventSink events;
    ClipboardService service{
        state, events, "desktop:linux",
        ClipboardParts{clipboard, clipboard, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr}};
    CommandHandler write_text = service.write_text_command();

    Result<bool> clear_if(std::string_view expected) {
        return write_clipboard_text_if_unchanged(*state.last_fingerprint, *clipboard, *clipboard,
                                                 "", false, expected);
    }
};

TEST(ConditionalWrite, ClearsOnlyWhatIsStillOnTheClipboard) {
    struct Case {
        const char* name;
        void (*after_copy)(FakeClipboard&);
        bool cleared;
    };
    const Case cases[] = {
        {"untouched", [](FakeClipboard&) {}, true},
        {"the same secret copied again with a line end",
         [](FakeClipboard& c) { c.copy_text(kSecret + "\r\n"); }, true},
        {"a newer text copy", [](FakeClipboard& c) { c.copy_text("a newer copy"); }, false},
        {"a newer image copy", [](FakeClipboard& c) { c.copy_bitmap(testing::gradient(2, 2)); },
         false},
        {"an emptied clipboard", [](FakeClipboard& c) { c.clear(); }, false},
    };
    for (const Case& test : cases) {
        Rig rig;
        ASSERT_TRUE(
            write_clipboard_text(*rig.state.last_fingerprint, *rig.clipboard, kSecret, true));
        test.after_copy(*rig.clipboard);
        const std::optional<std::string> before = rig.clipboard->read_text();
        const std::string slot_before = rig.state.last_fingerprint->load();

        const Result<bool> cleared = rig.clear_if(fingerprint_text(kSecret));
        ASSERT_TRUE(cleared) << test.name;
        EXPECT_EQ(cleared.value(), test.cleared) << test.name;
        if (test.cleared) {
            EXPECT_EQ(rig.clipboard->read_text(), "") << test.name;
            EXPECT_EQ(rig.state.last_fingerprint->load(), fingerprint_text("")) << test.name;
        } else {
            EXPECT_EQ(rig.clipboard->read_text(), before) << test.name;
            EXPECT_EQ(rig.state.last_fingerprint->load(), slot_before) << test.name;
        }
    }
}

TEST(ConditionalWrite, AFailedWriteIsTheWritersError) {
    Rig rig;
    rig.clipboard->copy_text(kSecret);
    rig.clipboard->write_failure = "owner did not answer";
    const Result<bool> cleared = rig.clear_if(fingerprint_text(kSecret));
    ASSERT_FALSE(cleared);
    EXPECT_EQ(cleared.error().message, "Failed to copy text: owner did not answer");
}

TEST(ConditionalWrite, TheCommandWritesConcealedAndClearsOnlyOnAMatch) {
    Rig rig;
    EXPECT_EQ(rig.write_text({{"text", kSecret}, {"concealed", true}}).value(), nullptr);
    EXPECT_TRUE(rig.clipboard->concealed());

    const json clear = {{"text", ""}, {kExpectedFingerprintArg, fingerprint_text(kSecret)}};
    rig.clipboard->copy_text("a newer copy");
    EXPECT_EQ(rig.write_text(clear).value(), nullptr);
    EXPECT_EQ(rig.clipboard->read_text(), "a newer copy");

    rig.clipboard->copy_text(kSecret);
    EXPECT_EQ(rig.write_text(clear).value(), nullptr);
    EXPECT_EQ(rig.clipboard->read_text(), "");
}

TEST(ConditionalWrite, AFingerprintThatIsNotTextIsRefusedAndWritesNothing) {
    Rig rig;
    rig.clipboard->copy_text("keep me");
    const auto answer = rig.write_text({{"text", ""}, {kExpectedFingerprintArg, 42}});
    ASSERT_FALSE(answer);
    EXPECT_EQ(answer.error().message,
              wrong_type_error("write_clipboard_text", kExpectedFingerprintArg, ArgType::String));
    EXPECT_EQ(rig.clipboard->read_text(), "keep me");
}

}  // namespace
}  // namespace ferrowyn
