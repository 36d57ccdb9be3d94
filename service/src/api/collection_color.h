// The colours a collection may have: those the desktop's colour recogniser reads as one colour,
// so that what the service stores is always a colour when the desktop draws it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace fw {

// The colour without its surrounding white space when `text` is one: #rgb, #rgba, #rrggbb or
// #rrggbbaa; rgb()/rgba() with channels up to 255; hsl()/hsla() with saturation and lightness
// up to 100% (commas or spaces between the parts, an optional alpha after a comma or slash).
// nullopt for anything else, which the caller refuses.
std::optional<std::string> collectionColor(std::string_view text);

extern const char* const kCollectionColorRule;  // the refusal, for people

}  // namespace fw
