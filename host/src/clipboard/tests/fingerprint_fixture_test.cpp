// The text fingerprint against the table of texts and fingerprints that the service's tests read
// too, so that both sides give one text one fingerprint.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "clipboard/fingerprint.h"

namespace ferrowyn {
namespace {

TEST(Fingerprint, MatchesTheSharedTable) {
    std::ifstream file(FW_FIXTURES_DIR "/content-fingerprints.json");
    const auto cases = nlohmann::json::parse(file)["cases"];
    ASSERT_FALSE(cases.empty());
    for (const auto& c : cases) {
        EXPECT_EQ(fingerprint_text(c["text"].get<std::string>()), c["fingerprint"]) << c["name"];
    }
}

}  // namespace
}  // namespace ferrowyn
