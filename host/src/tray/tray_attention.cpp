// Composing the tray tooltip with a note.
#include "tray/tray_attention.h"

#include "common/text_util.h"
#include "tray/tray_menu_items.h"

namespace ferrowyn {
namespace {

bool is_continuation(unsigned char byte) {
    return (byte & 0xC0U) == 0x80U;
}

}  // namespace

std::string tray_tooltip_with(std::string_view note) {
    const std::string valid = to_valid_utf8(trim_white_space(note));
    std::string line;
    std::size_t characters = 0;
    for (std::size_t at = 0; at < valid.size(); ++at) {
        const auto byte = static_cast<unsigned char>(valid[at]);
        if (!is_continuation(byte) && ++characters > tray_note_limit) {
            line += "\u2026";
            break;
        }
        line += byte < 0x20U || byte == 0x7FU ? ' ' : valid[at];
    }
    if (line.empty()) return tray_tooltip;
    return std::string(tray_tooltip) + "\n" + line;
}

}  // namespace ferrowyn
