// UTF-8 helpers for clipboard text: Unicode white-space trimming, CRLF folding and repair of
// invalid byte sequences.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace ferrowyn {

// `text` without the Unicode White_Space characters at both ends.
std::string_view trim_white_space(std::string_view text);

// The words of `text` between runs of Unicode white space.
std::vector<std::string_view> split_white_space(std::string_view text);

// `text` with every CR LF pair replaced by LF; lone carriage returns are kept.
std::string fold_crlf(std::string_view text);

// `bytes` with each invalid UTF-8 sequence replaced by U+FFFD.
std::string to_valid_utf8(std::string_view bytes);

// ISO 8859-1 bytes (X11's STRING) as UTF-8.
std::string latin1_to_utf8(std::string_view bytes);

}  // namespace ferrowyn
