// MIME type names compared as clipboard owners write them: the type's name exactly, a charset
// parameter without regard to case or spaces.
#include "platform/linux/offer_types.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "platform/concealment.h"

namespace ferrowyn {
namespace {

// Turns the type names a clipboard owner offers into decisions about what to read. Text and image
// candidates come from walking a preference list and looking each entry up in the offer, so the
// owner's own order has no effect. Concealment is judged in two stages: concealment_of looks at
// names alone, and where it answers AskHint, hint_says_secret settles the matter from the hint's
// bytes. No state is kept between calls.
std::string lower_without_spaces(std::string_view text) {
    std::string out;
    for (const char c : text) {
        if (c != ' ' && c != '\t') {
            out.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
        }
    }
    return out;
}

// Only the UTF-8 charset form is normalised: "Text/Plain; Charset=UTF-8" becomes
// "text/plain;charset=utf-8" and matches, while "Text/Plain" does not match "text/plain".
bool names_format(const std::string& mime, std::string_view format) {
    if (format != "text/plain;charset=utf-8") return mime == format;
    const std::string type = lower_without_spaces(mime);
    return type == "text/plain;charset=utf-8" || type == "text/plain;charset=\"utf-8\"";
}

bool offers(std::span<const std::string> offered, std::string_view type) {
    return std::ranges::find(offered, type) != offered.end();
}

constexpr std::array<std::string_view, 3> kTextOfferTypes = {"text/plain;charset=utf-8",
                                                             "text/plain", "UTF8_STRING"};

}  // namespace

std::vector<OfferedText> text_types_in_order(std::span<const std::string> offered) {
    std::vector<OfferedText> types;
    for (const TextFormat& format : text_formats_by_preference()) {
        const auto mime = std::ranges::find_if(
            offered, [&](const std::string& type) { return names_format(type, format.name); });
        // Keeps the owner's spelling rather than format.name, since the two can differ in case and
        // spacing.
        if (mime != offered.end()) types.push_back({*mime, format});
    }
    return types;
}

std::vector<std::string> image_types_in_order(std::span<const std::string> offered) {
    std::vector<std::string> types;
    for (const char* type : {"image/png", "image/bmp", "image/x-bmp", "image/jpeg"}) {
        if (offers(offered, type)) types.emplace_back(type);
    }
    return types;
}

Concealment concealment_of(std::span<const std::string> offered) {
    // The concealed type is tested first, so an owner offering both is Concealed whatever its hint
    // says.
    if (offers(offered, kConcealedTypeFormat)) return Concealment::Concealed;
    if (offers(offered, kPasswordManagerHintFormat)) return Concealment::AskHint;
    return Concealment::Open;
}

bool hint_says_secret(std::span<const std::uint8_t> hint) {
    // The whole value must match, so even a trailing newline or NUL makes this false.
    return std::string_view(reinterpret_cast<const char*>(hint.data()), hint.size()) ==
           kPasswordManagerHintSecret;
}

std::span<const std::string_view> text_offer_types() {
    return kTextOfferTypes;
}

}  // namespace ferrowyn
