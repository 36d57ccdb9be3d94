// Clip content is kept byte for byte, NUL included, on either backend; fields that are not
// content refuse a NUL rather than lose what follows it.
#include "api/clip_input.h"
#include "support/test_service.h"

#include <gtest/gtest.h>

namespace fw::test {
namespace {

using Json = nlohmann::json;

const std::string kWithNul("before\0after", 12);

TEST(Clips, ContentWithNulIsStoredListedAndHashedWhole) {
    TestService service;
    const auto account = service.signUp("nul@example.com");
    const auto synced = service.request(
        "POST", "/api/clips/sync",
        Json{{"items", Json::array({uploadItem(kWithNul, contentFingerprint(kWithNul))})}},
        account.accessToken);
    ASSERT_EQ(synced.status, 200) << synced.body;
    EXPECT_EQ(synced.json()["clips"][0]["content"], kWithNul);

    // Made without a hash, the service's own fingerprint covers the bytes after the NUL too.
    const std::string other("one\0two", 7);
    const auto created =
        service.request("POST", "/api/clips", Json{{"content", other}}, account.accessToken);
    ASSERT_EQ(created.status, 201) << created.body;
    EXPECT_EQ(created.json()["clip"]["content_hash"], contentFingerprint(other));
    EXPECT_NE(contentFingerprint(other), contentFingerprint("one"));

    const auto listed =
        service.request("GET", "/api/clips", "", account.accessToken).json()["clips"];
    std::vector<std::string> contents;
    for (const auto& clip : listed) contents.push_back(clip["content"]);
    EXPECT_EQ(contents, (std::vector<std::string>{other, kWithNul}));
}

TEST(Clips, ANulOutsideTheContentIsRefused) {
    TestService service;
    const auto account = service.signUp("nul-fields@example.com");
    for (const char* field : {"source_domain", "note", "shortcut", "content_hash"}) {
        auto item = uploadItem("plain", "plain-hash");
        item[field] = kWithNul;
        const auto reply = service.request(
            "POST", "/api/clips/sync", Json{{"items", Json::array({item})}}, account.accessToken);
        EXPECT_EQ(reply.status, 400) << field;
        EXPECT_NE(reply.json()["error"].get<std::string>().find("NUL"), std::string::npos)
            << reply.body;
    }
    EXPECT_EQ(
        service.request("POST", "/api/collections", Json{{"name", kWithNul}}, account.accessToken)
            .status,
        400);
    EXPECT_TRUE(
        service.request("GET", "/api/clips", "", account.accessToken).json()["clips"].empty());
}

}  // namespace
}  // namespace fw::test
