// The page's security policy text and its place in the served index.html.
#include "window/content_security_policy.h"

#include <gtest/gtest.h>

namespace ferrowyn {
namespace {

TEST(ContentSecurityPolicy, HostedServiceTextIsPinned) {
    EXPECT_EQ(content_security_policy("https://ferrowyn.app"),
              "default-src 'self'; script-src 'self'; style-src 'self' 'unsafe-inline'; "
              "img-src 'self' ferrowyn://image ferrowyn://thumbnail; font-src 'self' data:; "
              "connect-src 'self' https://ferrowyn.app wss://ferrowyn.app https://*.supabase.co "
              "wss://*.supabase.co http://localhost:3000 http://127.0.0.1:3000 ipc: "
              "http://ipc.localhost; frame-src 'none'; object-src 'none'");
}

TEST(ContentSecurityPolicy, LocalServiceGetsItsSocketTwinAndNoDuplicates) {
    const std::string policy = content_security_policy("http://127.0.0.1:3000/");
    EXPECT_NE(policy.find("connect-src 'self' http://127.0.0.1:3000 ws://127.0.0.1:3000 "
                          "https://*.supabase.co wss://*.supabase.co http://localhost:3000 ipc: "),
              std::string::npos)
        << policy;
}

TEST(ContentSecurityPolicy, ServicePathIsDroppedToItsOrigin) {
    const std::string policy = content_security_policy("https://api.example.test:8443/v1/");
    EXPECT_NE(policy.find(" https://api.example.test:8443 wss://api.example.test:8443 "),
              std::string::npos)
        << policy;
}

struct HtmlCase {
    const char* label;
    const char* html;
    const char* expected;
};

TEST(InjectCspMeta, GoesFirstIntoTheHead) {
    const HtmlCase cases[] = {
        {"plain head", "<html><head><title>x</title></head></html>",
         "<html><head><meta http-equiv=\"Content-Security-Policy\" "
         "content=\"P\"><title>x</title></head></html>"},
        {"head with attributes, upper case", "<HEAD lang=\"en\"><script src=a></script>",
         "<HEAD lang=\"en\"><meta http-equiv=\"Content-Security-Policy\" content=\"P\"><script "
         "src=a></script>"},
        {"header is no head", "<body><header>h</header></body>",
         "<meta http-equiv=\"Content-Security-Policy\" "
         "content=\"P\"><body><header>h</header></body>"},
        {"no head at all", "<script src=a></script>",
         "<meta http-equiv=\"Content-Security-Policy\" content=\"P\"><script src=a></script>"},
    };
    for (const HtmlCase& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(inject_csp_meta(c.html, "P"), c.expected);
    }
}

TEST(InjectCspMeta, PolicyCannotBreakOutOfTheAttribute) {
    EXPECT_EQ(inject_csp_meta("<head>", "a\"><script>&"),
              "<head><meta http-equiv=\"Content-Security-Policy\" "
              "content=\"a&quot;>&lt;script>&amp;\">");
}

}  // namespace
}  // namespace ferrowyn
