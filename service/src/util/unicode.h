// Unicode facts about UTF-8 text (from ICU): validity, general categories, and escaping for
// output meant for a terminal or a log.
#pragma once

#include <string>
#include <string_view>

namespace fw {

// True for well-formed UTF-8 (no overlong forms, surrogates or values past U+10FFFF).
bool isValidUtf8(std::string_view text);

// True when `text` holds a character of general category Cc (C0 and C1 controls, DEL, NUL).
bool hasControlCharacter(std::string_view text);
// True when `text` holds a character of general category Cf (zero-width and bidirectional
// formatting characters, soft hyphen, …).
bool hasFormatCharacter(std::string_view text);

// The number of characters (code points) of valid UTF-8.
std::size_t characterCount(std::string_view text);

// `text` with every Cc and Cf character written as \u{…} (\x{…} for a byte that is not valid
// UTF-8) and a backslash as \\, so that it cannot move a terminal's cursor, change its colours
// or reorder what follows it.
std::string printable(std::string_view text);

}  // namespace fw
