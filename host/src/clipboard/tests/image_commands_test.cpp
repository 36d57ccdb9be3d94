// The image store's commands with Qt's real decoders: what the page gets back for a data URL it
// hands over, the upload picture, and retain's argument checks.
#include "clipboard/image_commands.h"

#include <gtest/gtest.h>

#include "clipboard/fingerprint.h"
#include "clipboard/image_upload.h"
#include "clipboard/limits.h"
#include "clipboard/png_codec.h"
#include "clipboard/qt_image_decoder.h"
#include "common/base64.h"
#include "jpeg_bytes.h"
#include "temp_folder.h"
#include "test_bitmaps.h"

namespace ferrowyn {
namespace {

using nlohmann::json;
using testing::gradient;

std::string jpeg_data_url(const Bitmap& b) {
    return "data:image/jpeg;base64," + base64_encode(testing::jpeg_of(b));
}

std::string error_of(const CommandResult& result) {
    return result ? "" : result.error().message;
}

struct Rig {
    testing::TempFolder temp;
    ImageStore store{temp.path()};
    CommandHandler store_image = store_image_command(store, decode_image);
    CommandHandler upload = image_upload_command(store, decode_image);
    CommandHandler retain = retain_images_command(store);

    std::string put(const Bitmap& b) {
        const auto answer = store_image({{"dataUrl", png_data_url(*encode_png(b))}});
        EXPECT_TRUE(answer) << error_of(answer);
        return answer.value()["fingerprint"];
    }
};

TEST(ImageCommands, StoreImageKeepsOurOwnPngOfThePixels) {
    Rig rig;
    const auto answer = rig.store_image({{"dataUrl", jpeg_data_url(gradient(40, 30))}});
    ASSERT_TRUE(answer) << error_of(answer);
    const std::string fingerprint = answer.value()["fingerprint"];
    EXPECT_EQ(answer.value()["width"], 40);
    EXPECT_EQ(answer.value()["height"], 30);
    const auto png = rig.store.read(fingerprint);
    ASSERT_TRUE(png);
    // What the watcher would make of the same pixels once they are written back.
    EXPECT_EQ(fingerprint_bytes(*png), fingerprint);
    EXPECT_EQ(*png, *encode_png(decode_image(*png).value()));

    struct Case {
        const char* data_url;
        const char* prefix;
    };
    for (const Case c : {Case{"data:,QUI", "Invalid image base64: "},
                         Case{"data:,aGVsbG8=", "Invalid image data: "}}) {
        SCOPED_TRACE(c.data_url);
        EXPECT_EQ(error_of(rig.store_image({{"dataUrl", c.data_url}})).rfind(c.prefix, 0), 0u);
    }
    EXPECT_EQ(rig.store.list().size(), 1u);
}

TEST(ImageCommands, UploadSendsSmallImagesAsStoredAndShrinksLargeOnes) {
    Rig rig;
    const std::string small = rig.put(gradient(300, 200));
    const auto small_upload = rig.upload({{"fingerprint", small}});
    ASSERT_TRUE(small_upload) << error_of(small_upload);
    EXPECT_EQ(small_upload.value()["imageBase64"], png_data_url(*rig.store.read(small)));
    EXPECT_EQ(small_upload.value()["thumbnailBase64"],
              png_data_url(*rig.store.read_thumbnail(small)));
    EXPECT_EQ(small_upload.value()["width"], 300);

    // Noise does not compress: in the 1600 box its data URL is far over the limit.
    const std::string large = rig.put(testing::noise(2400, 1350, std::size_t{2400} * 1350));
    const auto large_upload = rig.upload({{"fingerprint", large}});
    ASSERT_TRUE(large_upload) << error_of(large_upload);
    const std::string url = large_upload.value()["imageBase64"];
    EXPECT_LE(url.size(), MAX_DATA_URL_LENGTH);
    const auto png = data_url_bytes(url);
    ASSERT_TRUE(png);
    const auto size = png_size(png.value());
    ASSERT_TRUE(size);
    EXPECT_EQ(large_upload.value()["width"], size->width);
    EXPECT_LT(size->width, 1600u);
    EXPECT_NEAR(static_cast<double>(size->width) / size->height, 16.0 / 9, 0.01);
    // The stored image itself keeps its full size.
    EXPECT_EQ(png_size(*rig.store.read(large))->width, 2400u);

    EXPECT_EQ(error_of(rig.upload({{"fingerprint", std::string(64, 'f')}})),
              "Failed to prepare image upload: the image is not stored");
}

TEST(ImageCommands, RetainRejectsAnythingButListsOfFingerprintsBeforeRemoving) {
    Rig rig;
    const std::string kept = rig.put(gradient(4, 4, 1));
    const std::string dropped = rig.put(gradient(4, 4, 2));
    ASSERT_TRUE(rig.retain({{"fingerprints", {kept, dropped}}, {"pinned", json::array()}}));
    for (const json& args : {json{{"fingerprints", {kept, "../x"}}, {"pinned", json::array()}},
                             json{{"fingerprints", kept}, {"pinned", json::array()}},
                             json{{"fingerprints", {kept}}}}) {
        SCOPED_TRACE(args.dump());
        EXPECT_NE(error_of(rig.retain(args)).find("an array of image fingerprints"),
                  std::string::npos);
        EXPECT_TRUE(rig.store.contains(dropped));
    }
    const auto answer = rig.retain({{"fingerprints", {kept}}, {"pinned", json::array()}});
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer.value()["count"], 1);
    EXPECT_TRUE(answer.value()["evicted"].empty());
    EXPECT_FALSE(rig.store.contains(dropped));
}

}  // namespace
}  // namespace ferrowyn
