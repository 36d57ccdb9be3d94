// The image store on a real folder: what it writes, what retain() keeps, the cap, and capture
// and write-back through it.
#include "clipboard/image_store.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <string>
#include <vector>

#include "bridge/recording_event_sink.h"
#include "clipboard/clipboard_capture.h"
#include "clipboard/clipboard_write.h"
#include "clipboard/fingerprint.h"
#include "clipboard/qt_image_decoder.h"
#include "platform/fake/clipboard_fake.h"
#include "temp_folder.h"
#include "test_bitmaps.h"

namespace ferrowyn {
namespace {

namespace fs = std::filesystem;
using testing::gradient;

std::vector<std::uint8_t> bytes(std::size_t count, std::uint8_t value) {
    return std::vector<std::uint8_t>(count, value);
}

std::string fp(char digit) {
    return std::string(64, digit);
}

unsigned mode_of(const fs::path& path) {
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
    return info.st_mode & 0777;
}

std::set<std::string> stored(const ImageStore& store) {
    std::set<std::string> names;
    for (const auto& image : store.list()) names.insert(image.fingerprint);
    return names;
}

TEST(ImageStore, KeepsOneOwnerOnlyFilePerImage) {
    testing::TempFolder temp;
    ImageStore store(temp.path() / "images");
    ASSERT_TRUE(store.put(fp('a'), bytes(10, 1), bytes(3, 2)));
    // The same image again keeps the file it has.
    ASSERT_TRUE(store.put(fp('a'), bytes(20, 9), bytes(3, 9)));
    EXPECT_EQ(store.read(fp('a')), bytes(10, 1));
    EXPECT_EQ(store.read_thumbnail(fp('a')), bytes(3, 2));
    EXPECT_EQ(store.list().size(), 1u);
    EXPECT_EQ(store.stats().bytes, 13u);
    EXPECT_EQ(mode_of(temp.path() / "images"), 0700u);
    EXPECT_EQ(mode_of(temp.path() / "images" / "thumbnails"), 0700u);
    EXPECT_EQ(mode_of(temp.path() / "images" / (fp('a') + ".png")), 0600u);

    for (const std::string& bad :
         {std::string("../../etc/passwd"), std::string(64, 'A'), std::string(63, 'a'),
          std::string(63, 'a') + "/", std::string(65, 'a')}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(store.put(bad, bytes(1, 1), {}));
        EXPECT_FALSE(store.read(bad));
        EXPECT_FALSE(store.contains(bad));
    }
    EXPECT_EQ(store.list().size(), 1u);
}

TEST(ImageStore, RetainRemovesWhatNoClipListsButSparesImagesNotListedYet) {
    testing::TempFolder temp;
    const fs::path folder = temp.path() / "images";
    {
        ImageStore store(folder);
        for (const char c : {'a', 'b', 'c'})
            ASSERT_TRUE(store.put(fp(c), bytes(4, 1), bytes(1, 1)));
        // A capture the page has not listed yet is never taken from under it.
        store.retain({fp('a')}, {});
        EXPECT_EQ(stored(store), (std::set{fp('a'), fp('b'), fp('c')}));
        store.retain({fp('a'), fp('b')}, {});
        store.retain({fp('a')}, {});
        EXPECT_EQ(stored(store), (std::set{fp('a'), fp('c')}));
        // Put again after it was listed and dropped: new once more.
        ASSERT_TRUE(store.put(fp('b'), bytes(4, 1), {}));
        store.retain({fp('a')}, {});
        EXPECT_TRUE(store.contains(fp('b')));
    }
    // The next process: what the list does not name goes, and so do leftovers of a crash.
    std::ofstream(folder / (fp('d') + ".png.new")) << "half";
    std::ofstream(folder / "thumbnails" / (fp('e') + ".png")) << "orphan";
    ImageStore store(folder);
    const RetainOutcome outcome = store.retain({fp('a'), fp('f')}, {});
    EXPECT_EQ(stored(store), std::set{fp('a')});
    EXPECT_EQ(outcome.stats.count, 1u);
    EXPECT_EQ(outcome.stats.bytes, 5u);
    EXPECT_TRUE(outcome.evicted.empty());
    std::vector<fs::path> left;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) left.push_back(entry.path());
    EXPECT_EQ(left.size(), 3u) << "images, thumbnails and a's two files";
}

TEST(ImageStore, OverTheCapTheOldestUnpinnedImagesGoFirst) {
    testing::TempFolder temp;
    ImageStore store(temp.path(), 25);
    for (const char c : {'a', 'b', 'c', 'd'}) ASSERT_TRUE(store.put(fp(c), bytes(10, 1), {}));
    // Listed newest first: d is the oldest, and pinned.
    const RetainOutcome outcome =
        store.retain({fp('a'), fp('b'), fp('c'), fp('d'), fp('a')}, {fp('d')});
    EXPECT_EQ(outcome.evicted, (std::vector{fp('c'), fp('b')}));
    EXPECT_EQ(stored(store), (std::set{fp('a'), fp('d')}));
    EXPECT_EQ(outcome.stats.bytes, 20u);
    // Pinned images stay even over the cap.
    EXPECT_TRUE(store.retain({fp('a'), fp('d')}, {fp('a'), fp('d')}).evicted.empty());
}

class FixedClock final : public Clock {
  public:
    std::int64_t wall_milliseconds() override { return 1; }
    bool sleep_for(std::chrono::milliseconds, std::stop_token) override { return true; }
};

TEST(ImageStore, CaptureWaitsForTheStoreAndWritesBackAtFullSize) {
    testing::TempFolder temp;
    FakeClipboard clipboard;
    FingerprintSlot slot;
    RecordingEventSink events;
    FixedClock clock;
    // A file where the folder should be: the store refuses every image.
    std::ofstream(temp.path() / "images") << "in the way";
    ImageStore store(temp.path() / "images");
    ClipboardCapture capture({slot, events, clock, "desktop:linux", nullptr, {}, &store},
                             CacheMode::Remember);
    const Bitmap photo = gradient(3000, 2000, 5);
    clipboard.copy_bitmap(photo);
    EXPECT_FALSE(capture.capture(clipboard));
    EXPECT_EQ(slot.load(), "");

    fs::remove(temp.path() / "images");
    ASSERT_TRUE(capture.capture(clipboard));
    const auto payload = events.events().at(0).payload;
    EXPECT_EQ(payload["content"], "Clipboard Image (3000x2000)");
    EXPECT_TRUE(payload["imageBase64"].is_null());
    const auto png = store.read(payload["contentHash"].get<std::string>());
    ASSERT_TRUE(png);
    EXPECT_EQ(fingerprint_bytes(*png), payload["contentHash"]);
    const auto thumbnail = decode_image(*store.read_thumbnail(fingerprint_bytes(*png)));
    ASSERT_TRUE(thumbnail);
    EXPECT_EQ(thumbnail.value().width, 96u);
    EXPECT_EQ(thumbnail.value().height, 64u);

    clipboard.copy_text("something else");
    ASSERT_TRUE(capture.capture(clipboard));
    ASSERT_TRUE(write_stored_image(slot, clipboard, decode_image, store, fingerprint_bytes(*png)));
    EXPECT_EQ(*clipboard.read_bitmap(), photo);
    EXPECT_FALSE(capture.capture(clipboard));
    EXPECT_EQ(events.events().size(), 2u);
}

}  // namespace
}  // namespace ferrowyn
