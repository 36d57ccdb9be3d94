// The write commands over the fake clipboard with Qt's real image decoders, and what the next
// watcher tick makes of each write.
#include <gtest/gtest.h>

#include "bridge/recording_event_sink.h"
#include "clipboard/clipboard_capture.h"
#include "clipboard/clipboard_write.h"
#include "clipboard/fingerprint.h"
#include "clipboard/image_prepare.h"
#include "clipboard/png_codec.h"
#include "clipboard/qt_image_decoder.h"
#include "common/base64.h"
#include "jpeg_bytes.h"
#include "platform/fake/clipboard_fake.h"
#include "temp_folder.h"
#include "test_bitmaps.h"

namespace ferrowyn {
namespace {

using testing::gradient;
using testing::jpeg_of;

class FixedClock final : public Clock {
  public:
    std::int64_t wall_milliseconds() override { return 1; }
    bool sleep_for(std::chrono::milliseconds, std::stop_token) override { return true; }
};

// The error text of a write; nullopt when it succeeded.
std::optional<std::string> failure(const Status& written) {
    if (written) return std::nullopt;
    return written.error().message;
}

struct Rig {
    FakeClipboard clipboard;
    FingerprintSlot slot;
    RecordingEventSink events;
    FixedClock clock;
    testing::TempFolder folder;
    ImageStore images{folder.path()};
    ClipboardCapture capture{{slot, events, clock, "desktop:linux", nullptr, {}, &images},
                             CacheMode::Remember};
    ImageDecoder decode = decode_image;

    std::optional<std::string> write_image(const std::string& url) {
        return failure(write_clipboard_image(slot, clipboard, decode, url));
    }
};

std::vector<std::uint8_t> png_of(const Bitmap& b) {
    return prepare_image(b)->png;
}

std::string encoded(const std::vector<std::uint8_t>& bytes) {
    return base64_encode(bytes);
}

TEST(ClipboardWrite, TextRecordsItsFingerprintBeforeWriting) {
    Rig rig;
    EXPECT_EQ(failure(write_clipboard_text(rig.slot, rig.clipboard, "a\r\nb  ", false)),
              std::nullopt);
    EXPECT_EQ(rig.slot.load(), fingerprint_text("a\nb"));
    EXPECT_EQ(rig.clipboard.read_text(), "a\r\nb  ");
    EXPECT_FALSE(rig.capture.capture(rig.clipboard));

    EXPECT_EQ(failure(write_clipboard_text(rig.slot, rig.clipboard, "", false)), std::nullopt);
    EXPECT_EQ(rig.slot.load(), fingerprint_bytes(""));
    EXPECT_FALSE(rig.capture.capture(rig.clipboard));
}

TEST(ClipboardWrite, ConcealedTextIsMarkedForOtherClipboardManagers) {
    Rig rig;
    EXPECT_EQ(failure(write_clipboard_text(rig.slot, rig.clipboard, "s3cret", true)), std::nullopt);
    EXPECT_TRUE(rig.clipboard.last_write_concealed);
    EXPECT_TRUE(rig.clipboard.concealed());
}

TEST(ClipboardWrite, FailedTextWriteKeepsTheNewFingerprint) {
    Rig rig;
    rig.clipboard.write_failure = "owner did not answer";
    EXPECT_EQ(failure(write_clipboard_text(rig.slot, rig.clipboard, "x", false)),
              "Failed to copy text: owner did not answer");
    EXPECT_EQ(rig.slot.load(), fingerprint_text("x"));
}

TEST(ClipboardWrite, DataUrlCases) {
    const Bitmap pixels = gradient(7, 5);
    const auto png = png_of(pixels);
    const std::string b64 = encoded(png);
    const std::string untouched = "untouched";
    struct Case {
        std::string name;
        std::string url;
        std::string error_prefix;  // empty: success
        std::string slot;          // what the slot holds afterwards
    };
    const std::vector<Case> cases = {
        {"png", "data:image/png;base64," + b64, "", fingerprint_bytes(png)},
        {"jpeg media type, png bytes", "data:image/jpeg;base64," + b64, "", fingerprint_bytes(png)},
        {"no comma is bare base64", b64, "", fingerprint_bytes(png)},
        {"empty after the comma", "data:image/png;base64,",
         "Invalid image data: ", fingerprint_bytes("")},
        {"missing padding", "data:,QUI", "Invalid image base64: ", untouched},
        {"line break", "data:," + b64.substr(0, 8) + "\n" + b64.substr(8),
         "Invalid image base64: ", untouched},
        {"not an image", "data:," + base64_encode(std::vector<std::uint8_t>{'h', 'i', '!'}),
         "Invalid image data: ", fingerprint_bytes("hi!")},
        {"cut-off png", "data:," + encoded({png.begin(), png.begin() + 60}),
         "Invalid image data: ", fingerprint_bytes(std::span(png.data(), 60))},
    };
    for (const auto& c : cases) {
        Rig rig;
        rig.slot.store(untouched);
        const auto error = rig.write_image(c.url);
        if (c.error_prefix.empty()) {
            EXPECT_EQ(error, std::nullopt) << c.name;
            EXPECT_EQ(rig.clipboard.read_bitmap(), pixels) << c.name;
        } else {
            ASSERT_TRUE(error) << c.name;
            EXPECT_EQ(error->rfind(c.error_prefix, 0), 0u) << c.name << ": " << *error;
            EXPECT_GT(error->size(), c.error_prefix.size()) << c.name;
        }
        EXPECT_EQ(rig.slot.load(), c.slot) << c.name;
    }
}

TEST(ClipboardWrite, FailedImageWriteNamesTheClipboardError) {
    Rig rig;
    rig.clipboard.write_failure = "no owner";
    EXPECT_EQ(rig.write_image("data:," + encoded(png_of(gradient(2, 2)))),
              "Failed to copy image: no owner");
}

TEST(ClipboardWrite, CapturedImageWrittenBackIsNotReportedAgain) {
    Rig rig;
    const Bitmap transparent_edges = gradient(40, 30, 9);
    rig.clipboard.copy_bitmap(transparent_edges);
    ASSERT_TRUE(rig.capture.capture(rig.clipboard));
    const std::string fingerprint = rig.events.events().back().payload["contentHash"];
    rig.events.clear();

    rig.clipboard.copy_text("something else");
    ASSERT_TRUE(rig.capture.capture(rig.clipboard));
    rig.events.clear();
    ASSERT_TRUE(write_stored_image(rig.slot, rig.clipboard, rig.decode, rig.images, fingerprint));
    EXPECT_EQ(*rig.clipboard.read_bitmap(), transparent_edges);
    EXPECT_FALSE(rig.capture.capture(rig.clipboard));
    EXPECT_TRUE(rig.events.events().empty());

    // An image the store no longer holds is refused, and the clipboard keeps what it had.
    rig.slot.store("before");
    EXPECT_EQ(failure(write_stored_image(rig.slot, rig.clipboard, rig.decode, rig.images,
                                         std::string(64, 'a'))),
              "Failed to copy image: the image is no longer stored");
    EXPECT_EQ(rig.slot.load(), "before");
}

TEST(ClipboardWrite, JpegWrittenBackComesBackOnceAsPng) {
    Rig rig;
    const auto jpeg = jpeg_of(gradient(16, 16));
    ASSERT_EQ(rig.write_image("data:image/jpeg;base64," + encoded(jpeg)), std::nullopt);
    EXPECT_TRUE(rig.capture.capture(rig.clipboard));
    EXPECT_FALSE(rig.capture.capture(rig.clipboard));
    const auto events = rig.events.events();
    ASSERT_EQ(events.size(), 1u);
    const auto png = png_of(decode_image(jpeg).value());
    EXPECT_EQ(events[0].payload["contentHash"], fingerprint_bytes(png));
    EXPECT_EQ(rig.images.read(fingerprint_bytes(png)), png);
}

TEST(ClipboardWrite, LargeImageIsWrittenAtFullSizeAndReportedScaled) {
    Rig rig;
    ASSERT_EQ(rig.write_image("data:," + encoded(*encode_png(gradient(5000, 10)))), std::nullopt);
    EXPECT_EQ(rig.clipboard.read_bitmap()->width, 5000u);
    EXPECT_TRUE(rig.capture.capture(rig.clipboard));
    EXPECT_EQ(rig.events.events().at(0).payload["width"], 4096);
}

}  // namespace
}  // namespace ferrowyn
