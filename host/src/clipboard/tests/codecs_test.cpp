// Fingerprints, white space, base64, PNG and the downscale arithmetic.
#include <gtest/gtest.h>

#include "clipboard/downscale.h"
#include "clipboard/fingerprint.h"
#include "clipboard/png_codec.h"
#include "clipboard/qt_image_decoder.h"
#include "common/base64.h"
#include "common/text_util.h"
#include "test_bitmaps.h"

namespace ferrowyn {
namespace {

TEST(Fingerprint, KnownDigestsAndNormalisation) {
    EXPECT_EQ(fingerprint_bytes(""),
              "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(fingerprint_text(" \r\nabc\t\xC2\xA0"),
              "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_EQ(fingerprint_text("a\r\nb"), fingerprint_text("a\nb"));
    EXPECT_NE(fingerprint_text("a\rb"), fingerprint_text("a\nb"));
    EXPECT_EQ(fingerprint_text("a\r\r\nb"), fingerprint_bytes("a\r\nb"));
}

TEST(TextUtil, TrimsEveryUnicodeWhiteSpaceAndNothingElse) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"\t\n\v\f\r x \u0085\u00A0", "x"},
        {"\u1680\u2000\u200A\u2028\u2029\u202F\u205F\u3000y\u3000", "y"},
        {"\u200Bz\u200B", "\u200Bz\u200B"},  // zero-width space is not white space
        {"\xEF\xBB\xBFw", "\xEF\xBB\xBFw"},  // nor is the byte-order mark
        {" a b ", "a b"},
        {"   ", ""},
        {"\xC2 x", "\xC2 x"},  // a broken sequence stops the trim
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(trim_white_space(in), out) << in;
    EXPECT_EQ(to_valid_utf8("a\xFF"
                            "b\xE2\x82"),
              "a\uFFFDb\uFFFD\uFFFD");
    EXPECT_EQ(to_valid_utf8("\xED\xA0\x80"), "\uFFFD\uFFFD\uFFFD");  // no surrogates
}

TEST(Base64, EncodesAndRejectsEveryNonCanonicalForm) {
    const std::vector<std::uint8_t> bytes = {0xFB, 0xFF, 0x00, 'a', 'b'};
    EXPECT_EQ(base64_encode(bytes), "+/8AYWI=");
    EXPECT_EQ(base64_decode("+/8AYWI=").value(), bytes);
    EXPECT_TRUE(base64_decode("").value().empty());
    for (const char* bad : {"QUI", "QUI=\n", "QU=I", "Q===", "QUI-", "QQ==QQ==", "QUJ=", " QUI="}) {
        EXPECT_FALSE(base64_decode(bad).ok()) << bad;
    }
    EXPECT_EQ(base64_decode("QU*=").error().message, "Invalid symbol 42, offset 2.");
}

TEST(Png, DeterministicAndStraightAlphaSurvivesTheRoundTrip) {
    Bitmap image = testing::gradient(33, 17, 3);
    // Colour under zero alpha is exactly what premultiplication would destroy.
    for (std::size_t i = 0; i < image.pixels.size(); i += 16) image.pixels[i + 3] = 0;
    const auto first = encode_png(image);
    ASSERT_TRUE(first);
    EXPECT_EQ(encode_png(image), first);
    const auto decoded = decode_image(*first);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded.value(), image);
    EXPECT_FALSE(encode_png(Bitmap{2, 2, std::vector<std::uint8_t>(15, 0)}));
}

TEST(Downscale, FitsTheBoxRoundingHalvesAwayFromZero) {
    const std::vector<std::pair<Size, Size>> cases = {
        {{1600, 1600}, {1600, 1600}}, {{1601, 10}, {1600, 10}}, {{4000, 1}, {1600, 1}},
        {{3200, 1800}, {1600, 900}},  {{3200, 1}, {1600, 1}},   {{1, 100000}, {1, 1600}},
        {{3200, 3}, {1600, 2}},  // 1.5 rounds up
        {{20, 30}, {20, 30}},
    };
    for (const auto& [in, out] : cases) {
        EXPECT_EQ(fit_within(in, 1600), out) << in.width << "x" << in.height;
    }
}

TEST(Downscale, AveragesNeighboursPerChannel) {
    Bitmap stripes{4, 1, {0, 0, 0, 0, 200, 100, 50, 255, 0, 0, 0, 0, 200, 100, 50, 255}};
    const Bitmap half = resample_linear(stripes, {2, 1});
    ASSERT_EQ(half.pixels.size(), 8u);
    for (int c = 0; c < 4; ++c) {
        EXPECT_NEAR(half.pixels[c], stripes.pixels[4 + c] / 2.0, 40) << c;
    }
    const Bitmap flat{3, 3, std::vector<std::uint8_t>(36, 77)};
    EXPECT_EQ(resample_linear(flat, {2, 2}).pixels, std::vector<std::uint8_t>(16, 77));
}

}  // namespace
}  // namespace ferrowyn
