// Clips over HTTP: sync upserts, listing, pin, trash, secrets and per-user isolation.
#include "support/test_service.h"

#include <gtest/gtest.h>

namespace fw::test {
namespace {

using Json = nlohmann::json;

const std::string kCiphertext =
    "enc:v2:00112233445566778899aabb:" + std::string(40, 'a');  // 4 bytes + 16-byte tag

Json sync(TestService& service, const Account& account, const std::vector<Json>& items) {
    const auto reply = service.request("POST", "/api/clips/sync", Json{{"items", Json(items)}},
                                       account.accessToken);
    EXPECT_EQ(reply.status, 200) << reply.body;
    return reply.json()["clips"];
}

Json listClips(TestService& service, const Account& account, const std::string& query = "") {
    const auto reply = service.request("GET", "/api/clips" + query, "", account.accessToken);
    EXPECT_EQ(reply.status, 200) << reply.body;
    return reply.json()["clips"];
}

TEST(Clips, SyncAnswersTheStoredClipsAndIsIdempotentByContentHash) {
    TestService service;
    const auto account = service.signUp("sync@example.com");
    const auto first = sync(service, account, {uploadItem("one", "h1"), uploadItem("two", "h2")});
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first[0]["content_hash"], "h1");
    EXPECT_EQ(first[1]["content"], "two");
    EXPECT_EQ(first[0]["user_id"], account.userId);
    EXPECT_EQ(first[0]["tags"], Json({"desktop"}));
    EXPECT_EQ(first[0]["deleted_at"], nullptr);

    auto again = uploadItem("one", "h1");
    again["copied_at"] = "2026-12-22T06:00:00.000Z";
    const auto second = sync(service, account, {again});
    EXPECT_EQ(second[0]["id"], first[0]["id"]);
    EXPECT_EQ(second[0]["last_copied_at"], "2026-12-22T06:00:00.000Z");
    EXPECT_EQ(listClips(service, account).size(), 2u);
    // The most recently copied comes first.
    EXPECT_EQ(listClips(service, account)[0]["content_hash"], "h1");
}

Json itemAt(const std::string& content, const std::string& copiedAt) {
    auto item = uploadItem(content, "hash-" + content);
    item["copied_at"] = copiedAt;
    return item;
}

std::vector<std::string> listedContents(TestService& service, const Account& account) {
    std::vector<std::string> contents;
    for (const auto& clip : listClips(service, account)) contents.push_back(clip["content"]);
    return contents;
}

TEST(Clips, CopyTimesAreComparedAsInstantsAndStoredInUtc) {
    TestService service;
    const auto account = service.signUp("times@example.com");
    // 10:00 at +05:00 is 05:00 UTC, earlier than 06:00:00.5 UTC, though it sorts later as text.
    const auto stored = sync(
        service, account,
        {itemAt("east", "2026-12-22T10:00:00+05:00"), itemAt("utc", "2026-12-22T06:00:00.500Z")});
    EXPECT_EQ(stored[0]["last_copied_at"], "2026-12-22T05:00:00.000Z");
    EXPECT_EQ(listedContents(service, account), (std::vector<std::string>{"utc", "east"}));

    // A repeated copy keeps the later of the two instants.
    sync(service, account, {itemAt("east", "2026-12-22T09:59:00+05:00")});
    EXPECT_EQ(listedContents(service, account)[0], "utc");
    sync(service, account, {itemAt("east", "2026-12-22T07:00:00+00:30")});
    EXPECT_EQ(listClips(service, account)[0]["last_copied_at"], "2026-12-22T06:30:00.000Z");

    const auto refused = service.request(
        "POST", "/api/clips/sync",
        Json{{"items", Json::array({itemAt("bad", "2024-13-45T99:99:99Z")})}}, account.accessToken);
    EXPECT_EQ(refused.status, 400);
    EXPECT_EQ(listClips(service, account).size(), 2u);
}

TEST(Clips, CopyTimesFarAheadAreClampedToNow) {
    TestService service;
    const auto account = service.signUp("future@example.com");
    const std::string now = "2027-01-15T08:00:00.000Z";  // the test clock's time
    const auto forever = sync(service, account, {itemAt("forever", "9999-12-31T23:59:59Z")});
    EXPECT_EQ(forever[0]["last_copied_at"], now);
    // Within a day ahead is taken as clock drift and kept.
    const auto soon = sync(service, account, {itemAt("soon", "2027-01-15T20:00:00Z")});
    EXPECT_EQ(soon[0]["last_copied_at"], "2027-01-15T20:00:00.000Z");
    service.clock().advanceSeconds(60);
    sync(service, account, {itemAt("later", "2027-01-15T21:00:00Z")});
    EXPECT_EQ(listedContents(service, account),
              (std::vector<std::string>{"later", "soon", "forever"}));
    const auto created = service.request(
        "POST", "/api/clips", Json{{"content", "made"}, {"copied_at", "3000-01-01T00:00:00Z"}},
        account.accessToken);
    EXPECT_EQ(created.json()["clip"]["last_copied_at"], "2027-01-15T08:01:00.000Z");
}

TEST(Clips, SyncRejectsBadItemsWholeAndStoresNothing) {
    TestService service;
    const auto account = service.signUp("bad@example.com");
    auto wrongType = uploadItem("x", "h");
    wrongType["clip_type"] = "video";
    auto numberContent = uploadItem("x", "h");
    numberContent["content"] = 5;
    auto badTime = uploadItem("x", "h");
    badTime["copied_at"] = "yesterday";
    auto foreignCollection = uploadItem("x", "h");
    foreignCollection["collection_id"] = "not-mine";
    auto noHash = uploadItem("x", "h");
    noHash.erase("content_hash");
    for (const auto& bad : {wrongType, numberContent, badTime, foreignCollection, noHash}) {
        const auto reply = service.request(
            "POST", "/api/clips/sync", Json{{"items", Json::array({uploadItem("ok", "ok"), bad})}},
            account.accessToken);
        EXPECT_EQ(reply.status, 400) << bad.dump();
        EXPECT_TRUE(reply.json()["error"].is_string());
    }
    EXPECT_EQ(service.request("POST", "/api/clips/sync", Json{{"items", "x"}}, account.accessToken)
                  .status,
              400);
    EXPECT_TRUE(listClips(service, account).empty());
}

TEST(Clips, ListingIsCappedAt150AndHonoursSmallerLimits) {
    TestService service;
    const auto account = service.signUp("many@example.com");
    for (int batch = 0; batch < 8; ++batch) {
        std::vector<Json> items;
        for (int i = 0; i < 20; ++i) {
            const auto n = std::to_string(batch * 20 + i);
            items.push_back(uploadItem("clip " + n, "hash" + n));
        }
        sync(service, account, items);
    }
    EXPECT_EQ(listClips(service, account, "?limit=150").size(), 150u);
    EXPECT_EQ(listClips(service, account, "?limit=1000").size(), 150u);
    EXPECT_EQ(listClips(service, account).size(), 150u);
    EXPECT_EQ(listClips(service, account, "?limit=3").size(), 3u);
    EXPECT_EQ(service.request("GET", "/api/clips?limit=abc", "", account.accessToken).status, 400);
    EXPECT_EQ(service.request("GET", "/api/clips?limit=0", "", account.accessToken).status, 400);
}

TEST(Clips, ListingPagesFollowEachOtherInOrder) {
    TestService service;
    const auto account = service.signUp("pages@example.com");
    std::vector<Json> items;
    items.reserve(7);
    for (int i = 0; i < 7; ++i) {
        items.push_back(uploadItem("clip " + std::to_string(i), "hash" + std::to_string(i)));
    }
    sync(service, account, items);
    std::vector<Json> paged;
    for (const auto* query : {"?limit=3", "?limit=3&offset=3", "?limit=3&offset=6", "?offset=7"}) {
        for (const auto& clip : listClips(service, account, query)) paged.push_back(clip["id"]);
    }
    std::vector<Json> whole;
    for (const auto& clip : listClips(service, account)) whole.push_back(clip["id"]);
    EXPECT_EQ(paged, whole);
    EXPECT_EQ(whole.size(), 7u);
    EXPECT_EQ(service.request("GET", "/api/clips?offset=-1", "", account.accessToken).status, 400);
}

TEST(Clips, PinTrashAndPurge) {
    TestService service;
    const auto account = service.signUp("pin@example.com");
    const auto clips = sync(service, account, {uploadItem("a", "ha"), uploadItem("b", "hb")});
    const std::string id = clips[0]["id"];

    const auto pinned = service.request("PATCH", "/api/clips/" + id, Json{{"is_pinned", true}},
                                        account.accessToken);
    ASSERT_EQ(pinned.status, 200) << pinned.body;
    EXPECT_EQ(pinned.json()["clip"]["is_pinned"], true);
    EXPECT_EQ(listClips(service, account)[0]["id"], id);  // pinned first

    EXPECT_EQ(
        service
            .request("PATCH", "/api/clips/" + id, Json{{"is_pinned", "yes"}}, account.accessToken)
            .status,
        400);
    EXPECT_EQ(
        service.request("PATCH", "/api/clips/" + id, Json::object(), account.accessToken).status,
        400);

    EXPECT_EQ(service.request("DELETE", "/api/clips/" + id, "", account.accessToken).status, 200);
    EXPECT_EQ(listClips(service, account).size(), 1u);
    EXPECT_EQ(
        service
            .request("PATCH", "/api/clips/" + id, Json{{"is_pinned", false}}, account.accessToken)
            .status,
        404);
    // Copying the same content again brings the clip back from the trash.
    const auto revived = sync(service, account, {uploadItem("a", "ha")});
    EXPECT_EQ(revived[0]["id"], id);
    EXPECT_EQ(revived[0]["deleted_at"], nullptr);
    // Deleting twice removes the row for good.
    service.request("DELETE", "/api/clips/" + id, "", account.accessToken);
    EXPECT_EQ(service.request("DELETE", "/api/clips/" + id, "", account.accessToken).status, 200);
    EXPECT_EQ(service.request("DELETE", "/api/clips/" + id, "", account.accessToken).status, 404);
    EXPECT_EQ(service.request("DELETE", "/api/clips/unknown", "", account.accessToken).status, 404);
}

TEST(Clips, SecretsAreStoredOnlyAsCiphertextAndDecryptAnswersE2ee) {
    TestService service;
    const auto account = service.signUp("vault@example.com");
    const Json secret{{"content", kCiphertext},
                      {"is_secret", true},
                      {"is_pinned", true},
                      {"secret_label", "AWS key"},
                      {"source_domain", nullptr},
                      {"clip_type", "text"},
                      {"metadata", {{"secretKind", "aws_access_key"}}}};
    const auto created = service.request("POST", "/api/clips", secret, account.accessToken);
    ASSERT_EQ(created.status, 201) << created.body;
    const auto clip = created.json()["clip"];
    EXPECT_EQ(clip["is_secret"], true);
    EXPECT_EQ(clip["encryption_version"], "v2");
    EXPECT_EQ(clip["metadata"]["secretKind"], "aws_access_key");

    const auto decrypt =
        service.request("POST", "/api/clips/" + clip["id"].get<std::string>() + "/decrypt",
                        Json::object(), account.accessToken);
    ASSERT_EQ(decrypt.status, 200);
    EXPECT_EQ(decrypt.json()["mode"], "e2ee");
    EXPECT_EQ(decrypt.json()["ciphertext"], kCiphertext);
    EXPECT_EQ(decrypt.json()["secret_label"], "AWS key");

    auto plaintext = secret;
    plaintext["content"] = "AKIAIOSFODNN7EXAMPLE";
    EXPECT_EQ(service.request("POST", "/api/clips", plaintext, account.accessToken).status, 400);
    auto badFormat = secret;
    badFormat["content"] = "enc:v1:00112233445566778899aabb:" + std::string(40, 'a');
    EXPECT_EQ(service.request("POST", "/api/clips", badFormat, account.accessToken).status, 400);
}

TEST(Clips, EncryptingAnExistingClipReplacesItsContent) {
    TestService service;
    const auto account = service.signUp("enc@example.com");
    const std::string id = sync(service, account, {uploadItem("sk_live_123", "hsecret")})[0]["id"];
    const std::string path = "/api/clips/" + id;

    const auto plainDecrypt =
        service.request("POST", path + "/decrypt", Json::object(), account.accessToken);
    EXPECT_EQ(plainDecrypt.status, 400);
    EXPECT_EQ(service
                  .request("PATCH", path, Json{{"content", "still plain"}, {"is_secret", true}},
                           account.accessToken)
                  .status,
              400);

    const auto encrypted = service.request("PATCH", path,
                                           Json{{"content", kCiphertext},
                                                {"is_secret", true},
                                                {"secret_label", "Stripe"},
                                                {"secret_kind", "stripe_key"}},
                                           account.accessToken);
    ASSERT_EQ(encrypted.status, 200) << encrypted.body;
    const auto clip = encrypted.json()["clip"];
    EXPECT_EQ(clip["content"], kCiphertext);
    EXPECT_EQ(clip["secret_label"], "Stripe");
    EXPECT_EQ(clip["metadata"]["secretKind"], "stripe_key");
    EXPECT_NE(clip["content_hash"], "hsecret");  // the plaintext's hash does not stay behind
    EXPECT_EQ(service.request("POST", path + "/decrypt", Json::object(), account.accessToken)
                  .json()["mode"],
              "e2ee");
    EXPECT_EQ(
        service.request("PATCH", path, Json{{"is_secret", false}}, account.accessToken).status,
        400);
}

TEST(Clips, NoRequestReachesAnotherUsersRows) {
    TestService service;
    const auto owner = service.signUp("owner@example.com");
    const auto intruder = service.signUp("intruder@example.com");
    const std::string id = sync(service, owner, {uploadItem("private", "hp")})[0]["id"];
    const auto collection =
        service.request("POST", "/api/collections", Json{{"name", "Work"}}, owner.accessToken);
    const std::string collectionId = collection.json()["collection"]["id"];

    EXPECT_TRUE(listClips(service, intruder).empty());
    EXPECT_EQ(
        service
            .request("PATCH", "/api/clips/" + id, Json{{"is_pinned", true}}, intruder.accessToken)
            .status,
        404);
    EXPECT_EQ(service.request("DELETE", "/api/clips/" + id, "", intruder.accessToken).status, 404);
    EXPECT_EQ(
        service
            .request("POST", "/api/clips/" + id + "/decrypt", Json::object(), intruder.accessToken)
            .status,
        404);
    auto item = uploadItem("mine", "hm");
    item["collection_id"] = collectionId;
    EXPECT_EQ(service
                  .request("POST", "/api/clips/sync", Json{{"items", Json::array({item})}},
                           intruder.accessToken)
                  .status,
              400);
    EXPECT_TRUE(service.request("GET", "/api/collections", "", intruder.accessToken)
                    .json()["collections"]
                    .empty());
    // The same content hash is a separate clip per user.
    const auto theirs = sync(service, intruder, {uploadItem("private", "hp")});
    EXPECT_NE(theirs[0]["id"], id);
    const auto mine = listClips(service, owner);
    ASSERT_EQ(mine.size(), 1u);
    EXPECT_EQ(mine[0]["is_pinned"], false);
    EXPECT_EQ(mine[0]["deleted_at"], nullptr);
}

}  // namespace
}  // namespace fw::test
