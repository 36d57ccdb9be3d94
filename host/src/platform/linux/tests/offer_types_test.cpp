// Which offered MIME types the Wayland reader takes, and how it turns them into text.
#include "platform/linux/offer_types.h"

#include <gtest/gtest.h>

namespace ferrowyn {
namespace {

using Types = std::vector<std::string>;

// Each case offers types in one order and expects the reader's own order back, so the owner's
// order must not leak through.
TEST(OfferTypes, TextTypesInTheWatchersOrderOfFormats) {
    struct Case {
        const char* label;
        Types offered;
        // Compared as a whole list, so a type that should have been dropped fails the case just as
        // a misplaced one does.
        Types read_in_order;
    };
    const Case cases[] = {
        {"wl-copy's list",
         {"text/plain", "text/plain;charset=utf-8", "TEXT", "STRING", "UTF8_STRING"},
         {"UTF8_STRING", "text/plain;charset=utf-8", "STRING", "TEXT", "text/plain"}},
        {"charset in capitals, spaced",
         {"STRING", "text/plain; charset=UTF-8"},
         {"text/plain; charset=UTF-8", "STRING"}},
        {"a file manager's copy",
         {"text/plain", "text/uri-list", "x-special/gnome-copied-files"},
         {"x-special/gnome-copied-files", "text/uri-list", "text/plain"}},
        {"markup last", {"text/html", "text/plain"}, {"text/plain", "text/html"}},
        {"another charset is not read", {"text/plain;charset=iso-8859-1"}, {}},
        {"only an image", {"image/png"}, {}},
        {"the type's name is exact", {"TEXT/PLAIN", "utf8_string"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Types mimes;
        for (const OfferedText& type : text_types_in_order(c.offered)) mimes.push_back(type.mime);
        EXPECT_EQ(mimes, c.read_in_order);
    }
}

TEST(OfferTypes, ImagesInTheX11SourcesOrderAndConcealmentFromTheOwnersTypes) {
    // The text type is filtered out and the rest reordered. The extra parentheses around the
    // expected list stop the macro from splitting it at its commas.
    EXPECT_EQ(image_types_in_order(Types{"image/jpeg", "text/plain", "image/bmp", "image/png"}),
              (Types{"image/png", "image/bmp", "image/jpeg"}));
    EXPECT_EQ(image_types_in_order(Types{"image/webp", "image/x-bmp"}), (Types{"image/x-bmp"}));

    EXPECT_EQ(concealment_of(Types{"text/plain"}), Concealment::Open);
    EXPECT_EQ(concealment_of(Types{"text/plain", "x-kde-passwordManagerHint"}),
              Concealment::AskHint);
    // The explicit type wins although the hint is listed first, so the hint's value need not be
    // read.
    EXPECT_EQ(concealment_of(
                  Types{"x-kde-passwordManagerHint", "application/x-nspasteboard-concealed-type"}),
              Concealment::Concealed);
    const std::string secret = "secret";
    // The hint must match byte for byte: the six bytes of "secret" conceal, while the same word
    // with a newline, seven bytes, does not.
    const std::string other = "secret\n";
    EXPECT_TRUE(hint_says_secret({reinterpret_cast<const std::uint8_t*>(secret.data()), 6}));
    EXPECT_FALSE(hint_says_secret({reinterpret_cast<const std::uint8_t*>(other.data()), 7}));
}

}  // namespace
}  // namespace ferrowyn
