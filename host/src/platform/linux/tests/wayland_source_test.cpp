// The Wayland reader over a stand-in connection whose owners answer through real pipes: which
// type each step reads, the hint that conceals, and the retries after a silent owner, alone and
// under the watcher's shared capture steps.
#include "platform/linux/wayland_clipboard_source.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <map>

#include "bridge/recording_event_sink.h"
#include "clipboard/clipboard_capture.h"
#include "clipboard/clock.h"
#include "common/desktop_state.h"

namespace ferrowyn {
namespace {

// One owner's offer: each type's bytes, written whole into the reader's pipe; a type that is
// missing from `answers` is offered but never answered (the pipe stays open, silent).
class StandInControl final : public WaylandDataControl {
  public:
    // Replaces the whole selection and raises the serial, as a new owner would. The types in
    // `silent` are offered but get no bytes.
    void copy(std::map<std::string, std::string> answers, std::vector<std::string> silent = {}) {
        answers_ = std::move(answers);
        silent_ = std::move(silent);
        ++serial_;
    }
    // The owner answers from now on, as a slow owner does once it has caught up.
    void answer(const std::string& mime, std::string bytes) {
        // The serial stays as it is: this is the same selection, so a reader that looks again must
        // do so because of its own failed read, not because of a new copy.
        std::erase(silent_, mime);
        answers_[mime] = std::move(bytes);
    }
    // The next receive finds the selection replaced in the meantime.
    bool replaced_before_receive = false;
    // Holds the requested types in order, including requests that are then refused, so tests can
    // also prove that nothing was asked.
    std::vector<std::string> asked;

    DataControlProtocol protocol() const override { return DataControlProtocol::Ext; }
    // Silent types come first, then the answered ones in the map's sorted order, so the order of
    // reading comes from the reader and not from the test's list.
    Selection selection() const override {
        Selection current{serial_, silent_};
        for (const auto& [mime, bytes] : answers_) current.types.push_back(mime);
        return current;
    }
    bool wait_for_selection(std::uint64_t seen, std::chrono::milliseconds,
                            const std::stop_token&) override {
        // Answers at once instead of waiting.
        return seen != serial_;
    }
    std::optional<UniqueFd> receive(std::uint64_t serial, const std::string& mime) override {
        asked.push_back(mime);
        // Works once: the serial moves after the reader has taken its snapshot, so the serial it
        // passes in is stale and the check below refuses it.
        if (replaced_before_receive) {
            replaced_before_receive = false;
            ++serial_;
        }
        if (serial != serial_) return std::nullopt;
        int ends[2];
        if (::pipe2(ends, O_CLOEXEC) != 0) return std::nullopt;
        UniqueFd read(ends[0]);
        UniqueFd write(ends[1]);
        // Written in one go before the reader starts, so a value must fit in the pipe's buffer or
        // this would block; the longest here is 1001 bytes. The write end closes on return, which
        // marks the end of the data.
        if (const auto found = answers_.find(mime); found != answers_.end()) {
            EXPECT_EQ(::write(write.get(), found->second.data(), found->second.size()),
                      static_cast<ssize_t>(found->second.size()));
        } else {
            // Keeping the write end open is what makes the owner silent. Were it closed here, the
            // reader would see a complete, empty answer instead of a timeout.
            held_open_.push_back(std::move(write));
        }
        return read;
    }
    Status set_selection(std::vector<Offered>) override { return {}; }

  private:
    std::uint64_t serial_ = 1;
    std::map<std::string, std::string> answers_;
    std::vector<std::string> silent_;
    std::vector<UniqueFd> held_open_;
};

// 1000 bytes, 20 ms of silence and 200 ms in total: short enough that the tests with a silent
// owner finish quickly.
constexpr ReceiveLimits kQuick{1000, std::chrono::milliseconds(20), std::chrono::milliseconds(200)};

// The decoder captures this object's address, so a Reader must stay where it was built. The source
// is declared last because it takes the control and its decoder fills the list above it.
struct Reader {
    std::shared_ptr<StandInControl> control = std::make_shared<StandInControl>();
    std::vector<std::string> decoded;
    WaylandClipboardSource source{control,
                                  [this](std::span<const std::uint8_t> bytes) -> Result<Bitmap> {
                                      // Stands in for a real decoder: it logs the bytes as text,
                                      // fails on "broken" and turns anything else into the same
                                      // one-pixel bitmap.
                                      const std::string text(bytes.begin(), bytes.end());
                                      decoded.push_back(text);
                                      if (text == "broken") return Error{"not an image"};
                                      return Bitmap{1, 1, {1, 2, 3, 4}};
                                  },
                                  {kQuick, kQuick}};
};

TEST(WaylandSource, ReadsTheBestTextFormatAndFallsBackAcrossImageTypes) {
    Reader r;
    // Both types are offered, and the UTF-8 one wins with its trailing space intact. In the next
    // copy STRING is the one text type left, and its Latin-1 byte E9 must come back as the UTF-8
    // pair C3 A9.
    r.control->copy({{"STRING", "caf\xE9"}, {"text/plain;charset=utf-8", "caf\xC3\xA9 "}});
    EXPECT_EQ(r.source.read_text(), "caf\xC3\xA9 ");
    r.control->copy({{"TARGETS", ""}, {"STRING", "caf\xE9"}});
    EXPECT_EQ(r.source.read_text(), "caf\xC3\xA9");

    // The PNG is tried first and fails to decode, so the JPEG is read next. The text comes from
    // the markup, without tags and with its entity resolved.
    r.control->copy(
        {{"image/png", "broken"}, {"image/jpeg", "fine"}, {"text/html", "<b>bold</b> &amp; co"}});
    EXPECT_EQ(r.source.read_bitmap(), (Bitmap{1, 1, {1, 2, 3, 4}}));
    EXPECT_EQ(r.decoded, (std::vector<std::string>{"broken", "fine"}));
    EXPECT_EQ(r.source.read_text(), "bold & co");

    r.control->copy({{"image/png", "fine"}});
    EXPECT_EQ(r.source.read_text(), std::nullopt);
}

TEST(WaylandSource, ConcealedByTheOwnersTypesOrTheHintsValue) {
    Reader r;
    r.control->copy({{"text/plain", "hunter2"}, {"x-kde-passwordManagerHint", "secret"}});
    EXPECT_TRUE(r.source.concealed());
    r.control->copy({{"text/plain", "hunter2"}, {"x-kde-passwordManagerHint", "public"}});
    EXPECT_FALSE(r.source.concealed());
    // 100 bytes are over the reader's limit of 64 for a hint, and a value that long cannot be the
    // word "secret", so the copy counts as open.
    r.control->copy(
        {{"text/plain", "hunter2"}, {"x-kde-passwordManagerHint", std::string(100, 's')}});
    EXPECT_FALSE(r.source.concealed());
    // Forgets the earlier hint reads, so the last check covers this copy alone: the explicit type
    // settles it without asking the owner for anything.
    r.control->asked.clear();
    r.control->copy({{"text/plain", "hunter2"}, {"application/x-nspasteboard-concealed-type", ""}});
    EXPECT_TRUE(r.source.concealed());
    EXPECT_TRUE(r.control->asked.empty());
}

TEST(WaylandSource, ASilentOwnerOrAReplacedSelectionIsAskedAgainNextLook) {
    // `fail` sets up the trouble, `look` makes one read, and `while_failing` is what that read
    // must return in the meantime.
    struct Case {
        const char* label;
        std::function<void(Reader&)> fail;
        std::function<std::optional<std::string>(Reader&)> look;
        std::optional<std::string> while_failing;
    };
    const Case cases[] = {
        {"silent text owner", [](Reader& r) { r.control->copy({}, {"text/plain"}); },
         [](Reader& r) { return r.source.read_text(); }, std::nullopt},
        {"replaced before the read",
         [](Reader& r) {
             r.control->copy({{"text/plain", "x"}});
             r.control->replaced_before_receive = true;
         },
         [](Reader& r) { return r.source.read_text(); }, std::nullopt},
        // A hint that cannot be read is taken as secret until it can.
        {"silent hint owner",
         [](Reader& r) {
             r.control->copy({{"text/plain", "x"}}, {"x-kde-passwordManagerHint"});
         },
         [](Reader& r) {
             return std::optional<std::string>(r.source.concealed() ? "concealed" : "open");
         },
         "concealed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Reader r;
        c.fail(r);
        // Taken after the setup, so the new copy is already counted and a later change can only
        // come from the look itself.
        const std::uint64_t before = r.source.generation();
        EXPECT_EQ(c.look(r), c.while_failing);
        // A changed generation is what tells the watcher to look again, although the user copied
        // nothing new.
        EXPECT_NE(r.source.generation(), before);
    }
    // A text over the limit stays over it: no retry, and it is said to have been skipped.
    Reader r;
    // One byte over the limit of 1000. The pipe gives no size in advance, so the skipped count is
    // the limit plus one, 1001, and not a measured length.
    r.control->copy({{"text/plain", std::string(1001, 'a')}});
    const std::uint64_t before = r.source.generation();
    EXPECT_EQ(r.source.read_text(), std::nullopt);
    EXPECT_EQ(r.source.generation(), before);
    EXPECT_GT(r.source.skipped_text_bytes(), 1000u);
    r.control->copy({{"text/plain", "short"}});
    EXPECT_EQ(r.source.read_text(), "short");
    // Each text read starts by clearing the count, so an earlier skip does not cling to a later
    // copy.
    EXPECT_EQ(r.source.skipped_text_bytes(), 0u);
}

// Sleeps return at once, so capture steps that wait cost the test no time; a requested stop is
// still reported as false.
class FixedClock final : public Clock {
  public:
    std::int64_t wall_milliseconds() override { return 1766000000000; }
    bool sleep_for(std::chrono::milliseconds, std::stop_token stop) override {
        return !stop.stop_requested();
    }
};

TEST(WaylandSource, ACopyWhoseOwnerWasSlowIsReportedOnceItAnswers) {
    Reader r;
    FingerprintSlot slot;
    RecordingEventSink events;
    FixedClock clock;
    ClipboardCapture capture({slot, events, clock, "desktop:linux"}, CacheMode::Remember);
    r.control->copy({}, {"text/plain;charset=utf-8"});
    // The read times out and nothing is reported, but the source's generation goes up.
    EXPECT_FALSE(capture.capture(r.source));
    r.control->answer("text/plain;charset=utf-8", "late but whole");
    // The serial has not changed since the failed look, so this capture succeeds only because the
    // timeout raised the generation. The third call finds nothing new, which leaves exactly one
    // event.
    EXPECT_TRUE(capture.capture(r.source));
    EXPECT_FALSE(capture.capture(r.source));
    ASSERT_EQ(events.events().size(), 1U);
    EXPECT_EQ(events.events()[0].payload["content"], "late but whole");
}

}  // namespace
}  // namespace ferrowyn
