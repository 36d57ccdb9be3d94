// Which offered MIME types the Wayland reader takes, and how it turns them into text.
#include "platform/linux/offer_types.h"

#include <gtest/gtest.h>

namespace ferrowyn {
namespace {

using Types = std::vector<std::string>;

TEST(OfferTypes, TextComesFromTheBestTextTypeOffered) {
    struct Case {
        const char* label;
        Types offered;
        std::optional<std::string> mime;
        TextEncoding encoding = TextEncoding::Utf8;
    };
    const Case cases[] = {
        {"wl-copy's list",
         {"text/plain", "text/plain;charset=utf-8", "TEXT", "STRING", "UTF8_STRING"},
         "text/plain;charset=utf-8"},
        {"charset in capitals, spaced",
         {"STRING", "text/plain; charset=UTF-8"},
         "text/plain; charset=UTF-8"},
        {"an X11 client through XWayland", {"STRING", "UTF8_STRING"}, "UTF8_STRING"},
        {"plain text/plain is read as UTF-8", {"STRING", "text/plain"}, "text/plain"},
        {"STRING alone is Latin-1", {"TARGETS", "STRING"}, "STRING", TextEncoding::Latin1},
        {"another charset is not read", {"text/plain;charset=iso-8859-1"}, std::nullopt},
        {"only an image", {"image/png"}, std::nullopt},
        {"the type's name is exact", {"TEXT/PLAIN", "utf8_string"}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const auto type = preferred_text_type(c.offered);
        ASSERT_EQ(type.has_value(), c.mime.has_value());
        if (!type) continue;
        EXPECT_EQ(type->mime, *c.mime);
        EXPECT_EQ(type->encoding, c.encoding);
    }
}

TEST(OfferTypes, ImagesInTheX11SourcesOrderAndConcealmentFromTheOwnersTypes) {
    EXPECT_EQ(image_types_in_order(Types{"image/jpeg", "text/plain", "image/bmp", "image/png"}),
              (Types{"image/png", "image/bmp", "image/jpeg"}));
    EXPECT_EQ(image_types_in_order(Types{"image/webp", "image/x-bmp"}), (Types{"image/x-bmp"}));

    EXPECT_EQ(concealment_of(Types{"text/plain"}), Concealment::Open);
    EXPECT_EQ(concealment_of(Types{"text/plain", "x-kde-passwordManagerHint"}),
              Concealment::AskHint);
    EXPECT_EQ(concealment_of(
                  Types{"x-kde-passwordManagerHint", "application/x-nspasteboard-concealed-type"}),
              Concealment::Concealed);
    const std::string secret = "secret";
    const std::string other = "secret\n";
    EXPECT_TRUE(hint_says_secret({reinterpret_cast<const std::uint8_t*>(secret.data()), 6}));
    EXPECT_FALSE(hint_says_secret({reinterpret_cast<const std::uint8_t*>(other.data()), 7}));
}

TEST(OfferTypes, DecodingRepairsUtf8AndConvertsLatin1) {
    const std::vector<std::uint8_t> latin1{'c', 'a', 'f', 0xE9};
    EXPECT_EQ(decode_text(latin1, TextEncoding::Latin1), "caf\xC3\xA9");
    EXPECT_EQ(decode_text(latin1, TextEncoding::Utf8), "caf\xEF\xBF\xBD");
    const std::vector<std::uint8_t> utf8{0xC3, 0xA9, '\n'};
    EXPECT_EQ(decode_text(utf8, TextEncoding::Utf8), "\xC3\xA9\n");
}

}  // namespace
}  // namespace ferrowyn
