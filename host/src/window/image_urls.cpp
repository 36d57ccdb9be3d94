// Parsing of the image addresses; the fingerprint check is the store's own.
#include "window/image_urls.h"

#include "clipboard/image_store.h"

namespace ferrowyn {

std::optional<ImageRequest> image_request_for(std::string_view host, std::string_view path) {
    ImageVariant variant;
    if (host == image_url_host) {
        variant = ImageVariant::Full;
    } else if (host == thumbnail_url_host) {
        variant = ImageVariant::Thumbnail;
    } else {
        return std::nullopt;
    }
    if (!path.starts_with('/')) return std::nullopt;
    const std::string_view fingerprint = path.substr(1);
    if (!is_image_fingerprint(fingerprint)) return std::nullopt;
    return ImageRequest{variant, std::string(fingerprint)};
}

std::string image_policy_sources() {
    // The page's own scheme (page_scheme), whose other hosts serve the images.
    const std::string scheme = "ferrowyn://";
    return scheme + std::string(image_url_host) + " " + scheme + std::string(thumbnail_url_host);
}

}  // namespace ferrowyn
