// When the watcher looks: copies scripted on a clock the test owns, over the fake clipboard, with
// and without change notifications. Each event's `copiedAt` is the moment of the look that sent it.
// The script ends at a deadline, where the clock asks the loop to stop.
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "bridge/recording_event_sink.h"
#include "clipboard/clipboard_capture.h"
#include "clipboard/image_store.h"
#include "clipboard/limits.h"
#include "clipboard/watch_loop.h"
#include "platform/fake/clipboard_fake.h"
#include "temp_folder.h"
#include "test_bitmaps.h"

namespace ferrowyn {
namespace {

using std::chrono::milliseconds;

// The fake clipboard plus a script of what happens when: waiting moves the clock to the next
// scripted moment (counting a notification, if the clipboard sends them) or to the deadline.
class ScriptedClipboard final : public ClipboardSource, public ClipboardChanges, public Clock {
  public:
    using Action = std::function<void(ScriptedClipboard&)>;

    explicit ScriptedClipboard(bool notifies) : notifies_(notifies) {}

    FakeClipboard fake;
    std::atomic<bool> paused{false};
    // Runs once, right after the next text read returns (a copy made while the watcher reads).
    Action after_next_read;
    // The next text reads fail as an owner that does not answer makes them fail: no text, and a
    // new generation.
    int unanswered_reads = 0;
    // How often the loop waited (for a notification or on the clock).
    int waits = 0;
    std::stop_source stop;

    // A scripted moment; `notify` false for what the clipboard does not announce (a pause).
    void at(int ms, Action action, bool notify = true) {
        script_.push_back({milliseconds(ms), std::move(action), notify});
    }
    void copy_at(int ms, std::string text) {
        at(ms, [text = std::move(text)](ScriptedClipboard& c) { c.fake.copy_text(text); });
    }
    milliseconds now() const { return now_; }
    void stop_at(int ms) { deadline_ = milliseconds(ms); }

    std::uint64_t generation() override { return fake.generation() + timeouts_; }
    bool concealed() override { return fake.concealed(); }
    std::optional<std::string> read_text() override {
        if (unanswered_reads > 0) {
            --unanswered_reads;
            ++timeouts_;
            return std::nullopt;
        }
        auto text = fake.read_text();
        if (auto hook = std::exchange(after_next_read, nullptr)) fire(hook);
        return text;
    }
    std::optional<Bitmap> read_bitmap() override { return fake.read_bitmap(); }
    ClipboardChanges* changes() override { return notifies_ ? this : nullptr; }

    std::uint64_t notifications() override { return notifications_; }
    bool wait_for_notification(std::uint64_t seen, milliseconds timeout,
                               const std::stop_token&) override {
        ++waits;
        return advance(now_ + timeout, [&] { return notifications_ != seen; });
    }

    std::int64_t wall_milliseconds() override { return now_.count(); }
    std::chrono::steady_clock::time_point steady_now() override {
        return std::chrono::steady_clock::time_point(now_);
    }
    bool sleep_for(milliseconds duration, std::stop_token) override {
        ++waits;
        advance(now_ + duration, [] { return false; });
        return !stop.stop_requested();
    }

  private:
    // Runs the script up to `until` (at most to the deadline, which requests the stop), stopping
    // early (answering true) once `done` holds.
    bool advance(milliseconds until, const std::function<bool()>& done) {
        if (done()) return true;
        if (until >= deadline_) {
            until = deadline_;
            stop.request_stop();
        }
        while (!script_.empty() && script_.front().at <= until) {
            Moment next = std::move(script_.front());
            script_.pop_front();
            now_ = next.at;
            fire(next.action, next.notify);
            if (done()) return true;
        }
        now_ = until;
        return false;
    }
    struct Moment {
        milliseconds at;
        Action action;
        bool notify;
    };
    void fire(const Action& action, bool notify = true) {
        action(*this);
        if (notifies_ && notify) ++notifications_;
    }

    bool notifies_;
    milliseconds now_{0};
    milliseconds deadline_ = milliseconds::max();
    std::uint64_t notifications_ = 0;
    std::uint64_t timeouts_ = 0;
    std::deque<Moment> script_;
};

struct Look {
    std::string content;
    std::int64_t at;
    bool operator==(const Look&) const = default;
    friend std::ostream& operator<<(std::ostream& out, const Look& look) {
        return out << '"' << look.content << "\" at " << look.at;
    }
};

// Runs the loop until the clock reaches `until_ms`; answers each event's content and moment.
std::vector<Look> watch(ScriptedClipboard& clipboard, int until_ms,
                        WakeOn wake = WakeOn::Notifications) {
    FingerprintSlot slot;
    RecordingEventSink events;
    testing::TempFolder folder;
    ImageStore images{folder.path() / "images"};
    ClipboardCapture capture({slot, events, clipboard, "desktop:linux", nullptr, {}, &images},
                             CacheMode::Remember);
    capture.seed(clipboard);
    WatchLoop loop(capture, clipboard, clipboard.paused, clipboard, wake);
    clipboard.stop_at(until_ms);
    while (loop.step(clipboard.stop.get_token())) {
    }
    std::vector<Look> looks;
    for (const auto& e : events.events()) {
        looks.push_back(
            {e.payload["content"], std::stoll(e.payload["copiedAt"].get<std::string>())});
    }
    return looks;
}

constexpr std::int64_t kCoalesce = CHANGE_COALESCE_DELAY.count();
constexpr std::int64_t kTick = POLL_INTERVAL.count();

TEST(WatchLoop, ABurstOfCopiesIsReadOneByOneInOrderSoonAfterEach) {
    ScriptedClipboard clipboard(true);
    std::vector<Look> expected;
    for (int i = 0; i < 20; ++i) {
        clipboard.copy_at(100 + 30 * i, "copy " + std::to_string(i));
        expected.push_back({"copy " + std::to_string(i), 100 + 30 * i + kCoalesce});
    }
    EXPECT_EQ(watch(clipboard, 2000), expected);
}

TEST(WatchLoop, AnOwnerSettingTheSelectionTwiceIsReadOnce) {
    ScriptedClipboard clipboard(true);
    clipboard.copy_at(100, "twice");
    clipboard.copy_at(102, "twice");
    EXPECT_EQ(watch(clipboard, 1000), (std::vector<Look>{{"twice", 100 + kCoalesce}}));
    EXPECT_EQ(clipboard.fake.text_reads, 2) << "the seed, then one look";
}

TEST(WatchLoop, ACopyMadeWhileTheWatcherReadsIsReadRightAfter) {
    ScriptedClipboard clipboard(true);
    clipboard.copy_at(100, "first");
    clipboard.at(101, [](ScriptedClipboard& c) {
        c.after_next_read = [](ScriptedClipboard& again) { again.fake.copy_text("second"); };
    });
    const std::int64_t first = 100 + kCoalesce;
    EXPECT_EQ(watch(clipboard, 1000),
              (std::vector<Look>{{"first", first}, {"second", first + kCoalesce}}));
}

// Without notifications, or with them ignored, copies wait for the tick; a copy replaced before
// the tick is never seen.
TEST(WatchLoop, WithoutNotificationsTheTickReadsWhatIsThere) {
    for (const bool notifies : {false, true}) {
        ScriptedClipboard clipboard(notifies);
        clipboard.copy_at(100, "lost");
        clipboard.copy_at(130, "kept");
        clipboard.copy_at(600, "later");
        const auto wake = notifies ? WakeOn::TickOnly : WakeOn::Notifications;
        EXPECT_EQ(watch(clipboard, 1500, wake),
                  (std::vector<Look>{{"kept", kTick}, {"later", 2 * kTick}}))
            << "notifies " << notifies;
    }
}

// With notifications, the tick runs only while a look is owed: the first one after the start, and
// one after each look that sent an event or could not read; then the loop waits for the next
// notification, for as long as it takes.
TEST(WatchLoop, WithNotificationsAnUnchangedClipboardCostsNoWakeUps) {
    constexpr int kHour = 3'600'000;
    ScriptedClipboard clipboard(true);
    clipboard.fake.copy_text("there at start");
    clipboard.copy_at(kHour, "an hour later");
    EXPECT_EQ(watch(clipboard, 3 * kHour),
              (std::vector<Look>{{"an hour later", kHour + kCoalesce}}));
    // On the tick alone these three hours would be 24,000 waits.
    EXPECT_LT(clipboard.waits, 10);
}

TEST(WatchLoop, AfterTheTextOfACopyTheTickReadsItsBitmapThenStops) {
    ScriptedClipboard clipboard(true);
    clipboard.at(
        100, [](ScriptedClipboard& c) { c.fake.copy_both("caption", testing::gradient(4, 3)); });
    EXPECT_EQ(watch(clipboard, 60'000),
              (std::vector<Look>{{"caption", 100 + kCoalesce},
                                 {"Clipboard Image (4x3)", 100 + kCoalesce + kTick}}));
    EXPECT_LT(clipboard.waits, 10);
}

TEST(WatchLoop, AReadTheOwnerDidNotAnswerIsTriedAgainOnTheTick) {
    ScriptedClipboard clipboard(true);
    clipboard.at(100, [](ScriptedClipboard& c) {
        c.fake.copy_text("slow owner");
        c.unanswered_reads = 2;
    });
    EXPECT_EQ(watch(clipboard, 60'000),
              (std::vector<Look>{{"slow owner", 100 + kCoalesce + 2 * kTick}}));
}

TEST(WatchLoop, NothingIsReadWhilePausedAndTheTickCatchesUpAfterResuming) {
    ScriptedClipboard clipboard(true);
    clipboard.at(
        50, [](ScriptedClipboard& c) { c.paused = true; }, false);
    clipboard.copy_at(100, "while paused");
    clipboard.copy_at(200, "still paused");
    clipboard.at(
        300, [](ScriptedClipboard& c) { c.paused = false; }, false);
    // The looks at 105 and 205 read nothing; the tick after the last of them does, and once
    // nothing is owed the loop rests.
    EXPECT_EQ(watch(clipboard, 60'000),
              (std::vector<Look>{{"still paused", 200 + kCoalesce + kTick}}));
    EXPECT_EQ(clipboard.fake.text_reads, 2);
    EXPECT_LT(clipboard.waits, 10);
}

}  // namespace
}  // namespace ferrowyn
