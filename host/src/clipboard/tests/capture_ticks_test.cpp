// Watcher ticks over the fake clipboard, as a table of scenarios run with and without the
// per-format memory: both must show the page the same events.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "bridge/recording_event_sink.h"
#include "clipboard/clipboard_capture.h"
#include "clipboard/clipboard_write.h"
#include "clipboard/fingerprint.h"
#include "clipboard/image_prepare.h"
#include "clipboard/limits.h"
#include "common/base64.h"
#include "platform/fake/clipboard_fake.h"
#include "temp_folder.h"
#include "test_bitmaps.h"

namespace ferrowyn {
namespace {

using testing::gradient;

class FixedClock final : public Clock {
  public:
    std::int64_t wall = 1766000000123;
    std::int64_t wall_milliseconds() override { return wall; }
    bool sleep_for(std::chrono::milliseconds, std::stop_token stop) override {
        return !stop.stop_requested();
    }
};

struct Rig {
    explicit Rig(CacheMode mode)
        : capture({slot, events, clock, "desktop:linux", &settings, [this] { ++over_limit_notes; },
                   &images},
                  mode) {}
    FakeClipboard clipboard;
    FingerprintSlot slot;
    RecordingEventSink events;
    FixedClock clock;
    CaptureSettings settings;
    int over_limit_notes = 0;
    testing::TempFolder folder;
    ImageStore images{folder.path() / "images"};
    std::atomic<bool> paused{false};
    ClipboardCapture capture;
    bool last_result = false;

    std::vector<std::string> take_contents() {
        std::vector<std::string> contents;
        for (const auto& e : events.events()) contents.push_back(e.payload["content"]);
        events.clear();
        return contents;
    }
};

struct Step {
    std::function<void(Rig&)> act;
    std::vector<std::string> expect;  // contents of the events this step sends
    std::optional<bool> result = std::nullopt;
};

Step copy(const std::string& text) {
    return {[text](Rig& r) { r.clipboard.copy_text(text); }, {}};
}
Step copy_image(const Bitmap& b) {
    return {[b](Rig& r) { r.clipboard.copy_bitmap(b); }, {}};
}
Step start() {
    return {[](Rig& r) { r.capture.seed(r.clipboard); }, {}};
}
Step tick(std::vector<std::string> expect = {}) {
    return {[](Rig& r) { capture_unless_paused(r.paused, r.capture, r.clipboard); },
            std::move(expect)};
}
// The command runs its own capture without memory, as on the GUI thread.
Step now(bool result, std::vector<std::string> expect = {}) {
    return {[](Rig& r) {
                ClipboardCapture command(
                    {r.slot, r.events, r.clock, "desktop:linux", nullptr, {}, &r.images},
                    CacheMode::Reread);
                r.last_result = capture_unless_paused(r.paused, command, r.clipboard);
            },
            std::move(expect), result};
}
Step pause(bool paused) {
    return {[paused](Rig& r) { r.paused = paused; }, {}};
}
Step host_writes(const std::string& text) {
    return {[text](Rig& r) { EXPECT_TRUE(write_clipboard_text(r.slot, r.clipboard, text, false)); },
            {}};
}
Step host_write_fails(const std::string& text) {
    return {[text](Rig& r) {
                r.clipboard.write_failure = "busy";
                EXPECT_FALSE(write_clipboard_text(r.slot, r.clipboard, text, false));
                r.clipboard.write_failure.reset();
            },
            {}};
}

std::string image_label(std::uint32_t w, std::uint32_t h) {
    return "Clipboard Image (" + std::to_string(w) + "x" + std::to_string(h) + ")";
}

struct Scenario {
    std::string name;
    std::vector<Step> steps;
};

Step copy_from(const std::vector<std::string>& classes, const std::string& text) {
    return {[classes, text](Rig& r) {
                r.clipboard.owner_classes = classes;
                r.clipboard.copy_text(text);
            },
            {}};
}

const std::string kAtLimit = std::string(MAX_TEXT_BYTES, 'x');
const std::string kOverLimit = std::string(MAX_TEXT_BYTES + 1, 'x');
const std::string kWideOverLimit = [] {
    std::string s;
    // The euro sign, three bytes: one character fewer than the limit's bytes, yet over them.
    for (std::size_t i = 0; i < MAX_TEXT_BYTES / 3 + 1; ++i) s += "\xE2\x82\xAC";
    return s;
}();

std::vector<Scenario> scenarios() {
    return {
        {"text at start is seeded, not reported",
         {copy("seed"), start(), tick(), copy("seed"), tick()}},
        {"bitmap at start is reported by the first tick",
         {copy_image(gradient(4, 3)), start(), tick({image_label(4, 3)}), tick()}},
        {"same text twice is one event", {start(), copy("a"), tick({"a"}), copy("a"), tick()}},
        {"A, B, A are three events",
         {start(), copy("A"), tick({"A"}), copy("B"), tick({"B"}), copy("A"), tick({"A"})}},
        {"surrounding white space does not make a new text",
         {start(), copy("a"), tick({"a"}), copy(" \t a \n\xE3\x80\x80"), tick()}},
        {"CRLF and LF line ends are the same text",
         {start(), copy("x\r\ny\r\n"), tick({"x\r\ny\r\n"}), copy("x\ny"), tick()}},
        {"a lone CR differs from LF",
         {start(), copy("x\ny"), tick({"x\ny"}), copy("x\ry"), tick({"x\ry"})}},
        {"white space only falls through to the image step",
         {start(),
          copy("a"),
          tick({"a"}),
          {[](Rig& r) { r.clipboard.copy_both(" \n\t", gradient(2, 2)); }, {}},
          tick({image_label(2, 2)})}},
        {"1 MiB is reported, a byte more is not and leaves the slot",
         {start(), copy(kAtLimit), tick({kAtLimit}), copy(kOverLimit), tick(),
          copy("  " + kAtLimit), tick()}},
        {"three-byte characters count as three bytes",
         {start(), copy(kWideOverLimit), tick(), copy("ok"), tick({"ok"})}},
        {"content keeps its white space past the limit",
         {start(), copy("  " + kAtLimit + "  "), tick({"  " + kAtLimit + "  "})}},
        {"copies from an excluded app are neither reported nor remembered",
         {start(),
          {[](Rig& r) {
               r.settings.set_excluded_apps({"KeePassXC", "fwterm"});
           },
           {}},
          copy_from({"keepassxc", "KeePassXC"}, "pw"),
          tick(),
          copy_from({"xterm", "FwTerm"}, "ls"),
          tick(),
          copy_from({"xterm", "XTerm"}, "pw"),
          tick({"pw"})}},
        {"paused copies are never read; the one there at resume is",
         {start(), pause(true), copy("p1"), tick(), copy("p2"), tick(), now(false), pause(false),
          tick({"p2"})}},
        {"pause and resume over a reported text change nothing",
         {start(), copy("t"), tick({"t"}), pause(true), tick(), pause(false), tick()}},
        {"the host's own write is not reported", {start(), host_writes("mine"), tick()}},
        {"a host write in CRLF covers the LF copy",
         {start(), host_writes("a\r\nb"), copy("a\nb"), tick()}},
        {"a failed host write lets the clipboard content come back",
         {start(), copy("kept"), tick({"kept"}), host_write_fails("other"), tick({"kept"}),
          tick()}},
        {"capture_clipboard_now reports once, then the tick is quiet",
         {start(), copy("n"), now(true, {"n"}), now(false), tick()}},
        {"capture_clipboard_now after a tick answers false",
         {start(), copy("n"), tick({"n"}), now(false)}},
        {"capture_clipboard_now falls to the image step",
         {start(), copy_image(gradient(5, 5)), now(true, {image_label(5, 5)}), tick()}},
        {"an unchanged bitmap is reported once",
         {start(), copy_image(gradient(8, 8)), tick({image_label(8, 8)}), tick(), tick()}},
        {"4096 x 40 is kept",
         {start(), copy_image(gradient(4096, 40)), tick({image_label(4096, 40)})}},
        {"4097 x 10 becomes 4096 x 10",
         {start(), copy_image(gradient(4097, 10)), tick({image_label(4096, 10)})}},
        {"10000 x 1 becomes 4096 x 1",
         {start(), copy_image(gradient(10000, 1)), tick({image_label(4096, 1)})}},
        {"8192 x 90 becomes 4096 x 45",
         {start(), copy_image(gradient(8192, 90)), tick({image_label(4096, 45)})}},
        {"short pixel data reports nothing",
         {start(), copy_image(Bitmap{4, 4, std::vector<std::uint8_t>(63, 1)}), tick()}},
        {"concealed text is neither reported nor remembered",
         {start(),
          copy("plain"),
          tick({"plain"}),
          {[](Rig& r) { r.clipboard.copy_concealed_text("hunter2"); }, {}},
          tick(),
          now(false),
          copy("plain"),
          tick()}},
    };
}

void run(const Scenario& scenario, CacheMode mode) {
    Rig rig(mode);
    for (std::size_t i = 0; i < scenario.steps.size(); ++i) {
        const Step& step = scenario.steps[i];
        step.act(rig);
        EXPECT_EQ(rig.take_contents(), step.expect) << scenario.name << ", step " << i;
        if (step.result) {
            EXPECT_EQ(rig.last_result, *step.result) << scenario.name << ", step " << i;
        }
    }
}

TEST(CaptureTicks, ScenariosWithMemory) {
    for (const auto& s : scenarios()) run(s, CacheMode::Remember);
}

TEST(CaptureTicks, ScenariosRereadingEveryTick) {
    for (const auto& s : scenarios()) run(s, CacheMode::Reread);
}

// Told once for a run of texts over the limit, whether the clipboard fetched them or only knew
// their size; a text that fits ends the run.
TEST(CaptureTicks, TextsOverTheLimitAreToldOncePerRun) {
    Rig rig(CacheMode::Remember);
    rig.capture.seed(rig.clipboard);
    const auto tick_and_count = [&rig] {
        rig.capture.capture(rig.clipboard);
        return rig.over_limit_notes;
    };
    rig.clipboard.copy_text(kOverLimit);
    EXPECT_EQ(tick_and_count(), 1);
    EXPECT_EQ(tick_and_count(), 1);
    rig.clipboard.skip_text(100u << 20);
    EXPECT_EQ(tick_and_count(), 1);
    rig.clipboard.copy_text("fits");
    EXPECT_EQ(tick_and_count(), 1);
    rig.clipboard.skip_text(100u << 20);
    EXPECT_EQ(tick_and_count(), 2);
    EXPECT_EQ(rig.take_contents(), std::vector<std::string>{"fits"});
}

// What the keeper may offer again: content the page knows, never skipped content.
TEST(CaptureTicks, KnownContentIsWhatThePageHas) {
    Rig rig(CacheMode::Remember);
    rig.capture.seed(rig.clipboard);
    rig.clipboard.copy_text("kept");
    rig.capture.capture(rig.clipboard);
    EXPECT_EQ(rig.capture.known_content(), (KeptClip{false, "kept", {}}));
    rig.clipboard.copy_concealed_text("hunter2");
    rig.capture.capture(rig.clipboard);
    EXPECT_EQ(rig.capture.known_content(), std::nullopt);
    rig.clipboard.clear();
    rig.capture.capture(rig.clipboard);
    EXPECT_EQ(rig.capture.known_content(), std::nullopt);
    // The same text copied again: not reported, but still known through the slot.
    rig.clipboard.copy_text("kept");
    rig.capture.capture(rig.clipboard);
    EXPECT_EQ(rig.capture.known_content(), (KeptClip{false, "kept", {}}));
    rig.clipboard.copy_bitmap(gradient(3, 2));
    rig.capture.capture(rig.clipboard);
    const auto image = rig.capture.known_content();
    ASSERT_TRUE(image && image->image);
    // An image is offered again from the store, by the fingerprint it was reported with.
    EXPECT_EQ(image->image_fingerprint, rig.events.events().back().payload["contentHash"]);
}

TEST(ClipboardKeeper, OffersOnlyTheGoneOwnersKnownClip) {
    ClipboardKeeper keeper;
    keeper.looked(1, KeptClip{false, "from one", {}});
    keeper.looked(2, std::nullopt);  // a concealed copy: the clip of owner 1 stays the last known
    EXPECT_EQ(keeper.owner_gone(2), std::nullopt);
    EXPECT_EQ(keeper.owner_gone(1), (KeptClip{false, "from one", {}}));
    keeper.looked(3, KeptClip{false, "from three", {}});
    EXPECT_EQ(keeper.owner_gone(1), std::nullopt);
    EXPECT_EQ(keeper.owner_gone(3), (KeptClip{false, "from three", {}}));
}

TEST(CaptureTicks, PayloadMembersInOrder) {
    Rig rig(CacheMode::Remember);
    rig.clipboard.copy_text(" hi\r\n");
    rig.capture.capture(rig.clipboard);
    rig.clock.wall = -5;
    rig.clipboard.copy_bitmap(gradient(3, 2));
    rig.capture.capture(rig.clipboard);
    const auto events = rig.events.events();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].name, "clipboard-changed");
    EXPECT_EQ(events[0].payload.dump(),
              R"({"kind":"text","content":" hi\r\n","contentHash":")" + fingerprint_text("hi") +
                  R"(","imageBase64":null,"width":null,"height":null,)"
                  R"("sourceDomain":"desktop:linux","copiedAt":"1766000000123"})");
    const auto png = prepare_image(gradient(3, 2));
    ASSERT_TRUE(png);
    EXPECT_EQ(events[1].payload.dump(),
              R"x({"kind":"image","content":"Clipboard Image (3x2)","contentHash":")x" +
                  fingerprint_bytes(png->png) +
                  R"(","imageBase64":null,"width":3,"height":2,"sourceDomain":"desktop:linux",)"
                  R"("copiedAt":"0"})");
    EXPECT_EQ(rig.images.read(fingerprint_bytes(png->png)), png->png);
}

TEST(CaptureTicks, UnchangedClipboardIsReadOncePerChange) {
    Rig rig(CacheMode::Remember);
    rig.clipboard.copy_bitmap(gradient(64, 64));
    for (int i = 0; i < 5; ++i) rig.capture.capture(rig.clipboard);
    EXPECT_EQ(rig.clipboard.bitmap_reads, 1);
    EXPECT_EQ(rig.clipboard.text_reads, 1);
    EXPECT_EQ(rig.take_contents().size(), 1u);
}

TEST(CaptureTicks, TextAndDifferentBitmapTogetherAreReportedOnceEach) {
    Rig rig(CacheMode::Remember);
    rig.capture.seed(rig.clipboard);
    rig.clipboard.copy_both("caption", gradient(6, 6));
    for (int i = 0; i < 6; ++i) rig.capture.capture(rig.clipboard);
    const std::vector<std::string> first = {"caption", image_label(6, 6)};
    EXPECT_EQ(rig.take_contents(), first);
    // Another text beside the same bitmap: only the text is news.
    rig.clipboard.copy_both("other", gradient(6, 6));
    for (int i = 0; i < 4; ++i) rig.capture.capture(rig.clipboard);
    const std::vector<std::string> second = {"other"};
    EXPECT_EQ(rig.take_contents(), second);
}

}  // namespace
}  // namespace ferrowyn
