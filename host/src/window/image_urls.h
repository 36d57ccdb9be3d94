// The addresses under which the page reaches the host's stored images:
// ferrowyn://image/<fingerprint> (the stored PNG) and ferrowyn://thumbnail/<fingerprint>.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace ferrowyn {

inline constexpr std::string_view image_url_host = "image";
inline constexpr std::string_view thumbnail_url_host = "thumbnail";

enum class ImageVariant { Full, Thumbnail };

struct ImageRequest {
    ImageVariant variant;
    std::string fingerprint;
};

// The request for a URL of `host` and (decoded) `path` "/<64 lower-case hex digits>"; nullopt
// for any other host or path, so no other text ever reaches the store.
std::optional<ImageRequest> image_request_for(std::string_view host, std::string_view path);

// The policy sources that let the page show them.
std::string image_policy_sources();

}  // namespace ferrowyn
