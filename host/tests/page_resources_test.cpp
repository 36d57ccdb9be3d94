// Which request paths reach which compiled-in page file.
#include "window/page_resources.h"

#include <gtest/gtest.h>

#include "window/image_urls.h"

namespace ferrowyn {
namespace {

TEST(PageResources, PathsMapInsideThePageFolderOnly) {
    const std::pair<std::string, std::optional<std::string>> cases[] = {
        {"", "index.html"},
        {"/", "index.html"},
        {"/index.html", "index.html"},
        {"/assets/index.js", "assets/index.js"},
        {"/assets/index.css", "assets/index.css"},
        {"/../bridge/ferrowyn-bridge.js", std::nullopt},
        {"/assets/../../icons/32x32.png", std::nullopt},
        {"/assets/./index.js", std::nullopt},
        {"//assets/index.js", std::nullopt},
        {"/assets/", std::nullopt},
        {"/assets\\index.js", std::nullopt},
        {std::string("/index.html\0.png", 16), std::nullopt},
        {"assets/index.js", std::nullopt},
    };
    for (const auto& [path, expected] : cases) {
        SCOPED_TRACE(path);
        EXPECT_EQ(page_resource_for_path(path), expected);
    }
}

TEST(PageResources, MimeTypesByExtension) {
    EXPECT_EQ(page_mime_type("index.html"), "text/html");
    EXPECT_EQ(page_mime_type("assets/index.js"), "text/javascript");
    EXPECT_EQ(page_mime_type("assets/index.css"), "text/css");
    EXPECT_EQ(page_mime_type("assets/logo.svg"), "image/svg+xml");
    EXPECT_EQ(page_mime_type("assets/blob"), "application/octet-stream");
}

TEST(ImageUrls, OnlyAFingerprintUnderTheTwoImageHostsReachesTheStore) {
    const std::string fingerprint(64, 'c');
    struct Case {
        std::string host;
        std::string path;
        std::optional<ImageVariant> expected;
    };
    const Case cases[] = {
        {"image", "/" + fingerprint, ImageVariant::Full},
        {"thumbnail", "/" + fingerprint, ImageVariant::Thumbnail},
        {"app", "/" + fingerprint, std::nullopt},
        {"image", fingerprint, std::nullopt},
        {"image", "/" + fingerprint + "/", std::nullopt},
        {"image", "/" + std::string(64, 'C'), std::nullopt},
        {"image", "/../" + fingerprint.substr(3), std::nullopt},
        {"image", "/" + fingerprint + ".png", std::nullopt},
        {"image", "/", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.host + c.path);
        const auto request = image_request_for(c.host, c.path);
        ASSERT_EQ(request.has_value(), c.expected.has_value());
        if (!request) continue;
        EXPECT_EQ(request->variant, *c.expected);
        EXPECT_EQ(request->fingerprint, fingerprint);
    }
}

}  // namespace
}  // namespace ferrowyn
