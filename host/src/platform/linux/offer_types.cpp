// MIME type names compared as clipboard owners write them: the type's name exactly, a charset
// parameter without regard to case or spaces.
#include "platform/linux/offer_types.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "common/text_util.h"
#include "platform/concealment.h"

namespace ferrowyn {
namespace {

std::string lower_without_spaces(std::string_view text) {
    std::string out;
    for (const char c : text) {
        if (c != ' ' && c != '\t') {
            out.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
        }
    }
    return out;
}

// Lower ranks are better; nullopt for a type that carries no text we read.
std::optional<int> text_rank(const std::string& mime) {
    const std::string type = lower_without_spaces(mime);
    if (type == "text/plain;charset=utf-8" || type == "text/plain;charset=\"utf-8\"") return 0;
    if (mime == "UTF8_STRING") return 1;
    if (mime == "text/plain") return 2;
    if (mime == "STRING") return 3;
    return std::nullopt;
}

bool offers(std::span<const std::string> offered, std::string_view type) {
    return std::ranges::find(offered, type) != offered.end();
}

constexpr std::array<std::string_view, 3> kTextOfferTypes = {"text/plain;charset=utf-8",
                                                             "text/plain", "UTF8_STRING"};

}  // namespace

std::optional<TextType> preferred_text_type(std::span<const std::string> offered) {
    std::optional<TextType> best;
    int best_rank = 0;
    for (const std::string& mime : offered) {
        const auto rank = text_rank(mime);
        if (!rank || (best && *rank >= best_rank)) continue;
        best = TextType{mime, *rank == 3 ? TextEncoding::Latin1 : TextEncoding::Utf8};
        best_rank = *rank;
    }
    return best;
}

std::vector<std::string> image_types_in_order(std::span<const std::string> offered) {
    std::vector<std::string> types;
    for (const char* type : {"image/png", "image/bmp", "image/x-bmp", "image/jpeg"}) {
        if (offers(offered, type)) types.emplace_back(type);
    }
    return types;
}

Concealment concealment_of(std::span<const std::string> offered) {
    if (offers(offered, kConcealedTypeFormat)) return Concealment::Concealed;
    if (offers(offered, kPasswordManagerHintFormat)) return Concealment::AskHint;
    return Concealment::Open;
}

bool hint_says_secret(std::span<const std::uint8_t> hint) {
    return std::string_view(reinterpret_cast<const char*>(hint.data()), hint.size()) ==
           kPasswordManagerHintSecret;
}

std::string decode_text(std::span<const std::uint8_t> bytes, TextEncoding encoding) {
    const std::string_view raw(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    return encoding == TextEncoding::Latin1 ? latin1_to_utf8(raw) : to_valid_utf8(raw);
}

std::span<const std::string_view> text_offer_types() {
    return kTextOfferTypes;
}

}  // namespace ferrowyn
