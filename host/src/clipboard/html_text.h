// The plain text of an HTML clipboard offer: what a browser shows of it, without tags, with
// entities decoded, so markup alone on the clipboard still makes a readable text clip.
#pragma once

#include <string>
#include <string_view>

namespace ferrowyn {

// `bytes` as UTF-8: UTF-16 with a byte-order mark (as some browsers offer text/html) is
// converted; anything else is taken as UTF-8, invalid sequences repaired.
std::string html_as_utf8(std::string_view bytes);

// Tags, comments and the content of script, style, head and title dropped; block elements and
// <br> end lines; white space collapsed as a browser does outside <pre>; character references
// decoded (unknown named ones kept as written). Never fails.
std::string html_to_text(std::string_view html);

}  // namespace ferrowyn
