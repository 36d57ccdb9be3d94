// What a sign-in costs must not tell accounts apart: hashes move to the current iteration count,
// and unknown addresses are checked against a decoy with the counts that stored hashes have.
#include "api/decoy_hash.h"
#include "support/test_service.h"

#include <gtest/gtest.h>

namespace fw::test {
namespace {

using Json = nlohmann::json;

std::int64_t storedIterations(TestService& service) {
    return service.store().with([](db::Database& database) {
        auto row = database.prepare("SELECT password_iterations FROM users");
        return row.step() ? row.integer(0) : std::int64_t{-1};
    });
}

HttpReply signIn(TestService& service, const std::string& password) {
    return service.request(
        "POST", "/api/extension/auth",
        Json{{"mode", "signin"}, {"email", "cli@example.com"}, {"password", password}});
}

TEST(Auth, ASignInMovesTheHashToTheCurrentIterationCount) {
    TestService service;  // hashes with 1000 iterations
    auto adminConfig = testConfig();
    adminConfig.passwordIterations = 3000;
    const auto added =
        runAdmin(service, {"user", "add", "cli@example.com"}, "made-by-admin\n", adminConfig);
    ASSERT_EQ(added.status, 0) << added.err;
    EXPECT_EQ(storedIterations(service), 3000);
    // A wrong password changes nothing.
    EXPECT_EQ(signIn(service, "not-it-at-all").status, 401);
    EXPECT_EQ(storedIterations(service), 3000);
    EXPECT_EQ(signIn(service, "made-by-admin").status, 200);
    EXPECT_EQ(storedIterations(service), 1000);
    EXPECT_EQ(signIn(service, "made-by-admin").status, 200);
    EXPECT_EQ(signIn(service, "not-it-at-all").status, 401);
}

TEST(DecoyHash, TakesTheStoredCountsInProportionAndTheSameForOneAddress) {
    const std::vector<IterationShare> shares = {{1000, 3}, {210000, 1}};
    std::map<int, int> picked;
    for (int i = 0; i < 4000; ++i) {
        const std::string key = "unknown" + std::to_string(i) + "@example.com";
        const int iterations = decoyIterations(shares, key, 5);
        ++picked[iterations];
        EXPECT_EQ(decoyIterations(shares, key, 5), iterations) << key;
    }
    ASSERT_EQ(picked.size(), 2u);
    // Expected 1000 of 4000; the bounds are more than ten standard deviations away.
    EXPECT_GT(picked[210000], 700);
    EXPECT_LT(picked[210000], 1300);
    EXPECT_EQ(decoyIterations({}, "anyone@example.com", 5), 5);
    EXPECT_EQ(decoyHash(shares, "x@example.com", 5).iterations,
              decoyIterations(shares, "x@example.com", 5));
}

}  // namespace
}  // namespace fw::test
