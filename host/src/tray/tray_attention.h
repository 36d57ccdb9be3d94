// The tray icon's note for something that waits for the user (a secret held back from a copy):
// the tooltip that carries it beside the icon's own.
#pragma once

#include <string>
#include <string_view>

namespace ferrowyn {

// A note is cut to this many characters; the page's notes are one short sentence.
inline constexpr std::size_t tray_note_limit = 160;

// The tray tooltip with `note` on a line of its own below the app's; the app's alone when the
// note is empty. Line breaks and other control characters in the note read as spaces, and a
// note past the limit is cut (never inside a character) and ends in "…".
std::string tray_tooltip_with(std::string_view note);

}  // namespace ferrowyn
