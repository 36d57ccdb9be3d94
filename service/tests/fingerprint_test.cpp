// The content fingerprint of clips saved without one, checked against the table of texts and
// fingerprints that the desktop host's tests read too.
#include "support/test_service.h"

#include <gtest/gtest.h>

#include <fstream>

namespace fw::test {
namespace {

using Json = nlohmann::json;

Json fingerprintCases() {
    std::ifstream file(FW_FIXTURES_DIR "/content-fingerprints.json");
    return Json::parse(file)["cases"];
}

TEST(ContentFingerprint, AClipSavedWithoutAHashGetsTheDesktopsFingerprint) {
    TestService service;
    const auto account = service.signUp("fingerprints@example.com");
    const Json cases = fingerprintCases();
    ASSERT_FALSE(cases.empty());
    for (const auto& c : cases) {
        const auto text = c["text"].get<std::string>();
        if (text.empty()) continue;  // a clip needs content; the host's tests cover the empty text
        const auto reply =
            service.request("POST", "/api/clips", Json{{"content", text}}, account.accessToken);
        ASSERT_TRUE(reply.status == 201 || reply.status == 200) << c["name"] << ": " << reply.body;
        EXPECT_EQ(reply.json()["clip"]["content_hash"], c["fingerprint"]) << c["name"];
    }
}

}  // namespace
}  // namespace fw::test
