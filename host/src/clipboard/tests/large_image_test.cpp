// Images whose PNG in the 1600 box makes a data URL over the limit: reported once, scaled down
// until the data URL fits, and recognised when the host writes them back.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "bridge/recording_event_sink.h"
#include "clipboard/clipboard_capture.h"
#include "clipboard/clipboard_write.h"
#include "clipboard/fingerprint.h"
#include "clipboard/image_prepare.h"
#include "clipboard/limits.h"
#include "clipboard/qt_image_decoder.h"
#include "common/base64.h"
#include "platform/fake/clipboard_fake.h"
#include "test_bitmaps.h"

namespace ferrowyn {
namespace {

class FixedClock final : public Clock {
  public:
    std::int64_t wall_milliseconds() override { return 1; }
    bool sleep_for(std::chrono::milliseconds, std::stop_token) override { return true; }
};

struct Rig {
    FakeClipboard clipboard;
    FingerprintSlot slot;
    RecordingEventSink events;
    FixedClock clock;
    ClipboardCapture watcher{{slot, events, clock, "desktop:linux"}, CacheMode::Remember};

    // "capture_clipboard_now" on the GUI thread.
    bool command() {
        ClipboardCapture capture({slot, events, clock, "desktop:linux"}, CacheMode::Reread,
                                 OverLimit::BoxOnly);
        return capture.capture(clipboard);
    }
    std::vector<nlohmann::ordered_json> take() {
        std::vector<nlohmann::ordered_json> payloads;
        for (const auto& e : events.events()) payloads.push_back(e.payload);
        events.clear();
        return payloads;
    }
};

// Noise in the first `noisy` pixels of a 1600 x 212 bitmap; the data URL of its PNG grows in
// steps of four characters, so the limit falls between two neighbouring counts. Finds them.
std::pair<Bitmap, Bitmap> either_side_of_the_limit() {
    const auto url_length = [](std::size_t noisy) {
        return data_url_length(prepare_image(testing::noise(1600, 212, noisy))->png.size());
    };
    std::size_t lo = std::size_t{1600} * 200;
    std::size_t hi = std::size_t{1600} * 212;
    EXPECT_LE(url_length(lo), MAX_DATA_URL_LENGTH);
    EXPECT_GT(url_length(hi), MAX_DATA_URL_LENGTH);
    while (hi - lo > 1) {
        const std::size_t mid = (lo + hi) / 2;
        (url_length(mid) <= MAX_DATA_URL_LENGTH ? lo : hi) = mid;
    }
    return {testing::noise(1600, 212, lo), testing::noise(1600, 212, hi)};
}

const std::pair<Bitmap, Bitmap>& limit_pair() {
    static const auto pair = either_side_of_the_limit();
    return pair;
}

TEST(LargeImages, AtTheLimitFullSizeOnePastItScaledDownOnce) {
    const auto& [at_limit, over] = limit_pair();
    Rig rig;
    rig.clipboard.copy_bitmap(at_limit);
    ASSERT_TRUE(rig.watcher.capture(rig.clipboard));
    EXPECT_EQ(rig.take().at(0)["content"], "Clipboard Image (1600x212)");

    rig.clipboard.copy_bitmap(over);
    EXPECT_FALSE(rig.command()) << "the command leaves the encodes to the watcher";
    EXPECT_TRUE(rig.take().empty());
    ASSERT_TRUE(rig.watcher.capture(rig.clipboard));
    const auto payloads = rig.take();
    ASSERT_EQ(payloads.size(), 1u);
    const auto& p = payloads[0];
    // 1600 x 212 shrunk by 0.75 a side: everything describes the PNG that is carried.
    EXPECT_EQ(p["content"], "Clipboard Image (1200x159)");
    EXPECT_EQ(p["width"], 1200);
    EXPECT_EQ(p["height"], 159);
    const std::string url = p["imageBase64"];
    EXPECT_LE(url.size(), MAX_DATA_URL_LENGTH);
    const auto png = base64_decode(std::string_view(url).substr(url.find(',') + 1));
    ASSERT_TRUE(png);
    EXPECT_EQ(p["contentHash"], fingerprint_bytes(png.value()));
    const auto decoded = decode_image(png.value());
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded.value().width, 1200u);
    EXPECT_EQ(decoded.value().height, 159u);

    // Not again: not on the next look, not when the owner sets the same bitmap anew, not by the
    // command, which finds the box PNG's fingerprint in the slot.
    EXPECT_EQ(rig.slot.load(), p["contentHash"]);
    EXPECT_TRUE(rig.slot.covers(fingerprint_bytes(prepare_image(over)->png)));
    EXPECT_FALSE(rig.watcher.capture(rig.clipboard));
    rig.clipboard.copy_bitmap(over);
    EXPECT_FALSE(rig.watcher.capture(rig.clipboard));
    EXPECT_FALSE(rig.command());

    // Written back by the host, then looked at by both: the host's own write.
    ASSERT_TRUE(write_clipboard_image(rig.slot, rig.clipboard, decode_image, url));
    EXPECT_FALSE(rig.watcher.capture(rig.clipboard));
    EXPECT_FALSE(rig.command());
    EXPECT_TRUE(rig.take().empty());
}

TEST(LargeImages, ScaledDownImageBesideATextIsReportedOnceLikeAnyPair) {
    Rig rig;
    rig.clipboard.copy_both("caption", limit_pair().second);
    for (int i = 0; i < 4; ++i) rig.watcher.capture(rig.clipboard);
    const auto payloads = rig.take();
    ASSERT_EQ(payloads.size(), 2u);
    EXPECT_EQ(payloads[0]["content"], "caption");
    EXPECT_EQ(payloads[1]["content"], "Clipboard Image (1200x159)");
}

TEST(LargeImages, ShrinkingKeepsTheAspectRatioAndStopsAtTheFirstFit) {
    // Incompressible noise needs several steps: 1600 -> 1200 -> 900 -> 675 -> 506.
    const Bitmap noise = testing::noise(2400, 2400, std::size_t{2400} * 2400);
    const auto boxed = prepare_image(noise);
    ASSERT_TRUE(boxed);
    const auto smaller = shrink_to_fit(noise, *boxed);
    ASSERT_TRUE(smaller);
    EXPECT_EQ(smaller->width, 506u);
    EXPECT_EQ(smaller->height, 506u);
    EXPECT_LE(data_url_length(smaller->png.size()), MAX_DATA_URL_LENGTH);
    const Bitmap wide = testing::noise(3200, 1800, std::size_t{3200} * 1800);
    const auto wide_smaller = shrink_to_fit(wide, *prepare_image(wide));
    ASSERT_TRUE(wide_smaller);
    EXPECT_NEAR(static_cast<double>(wide_smaller->width) / wide_smaller->height, 16.0 / 9, 0.01);
}

}  // namespace
}  // namespace ferrowyn
