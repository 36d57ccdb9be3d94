// Where the session storage key comes from, over an in-memory credential store and a real folder.
#include "keystore/storage_key.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "keystore/key_file.h"
#include "keystore/storage_key_command.h"

namespace ferrowyn {
namespace {

namespace fs = std::filesystem;

class MemoryStore final : public CredentialStore {
  public:
    bool available = true;
    bool accepts_writes = true;
    std::optional<std::string> secret;
    int writes = 0;

    SecretRead read() override {
        if (!available) return {SecretReadStatus::Unavailable, {}};
        if (!secret) return {SecretReadStatus::NotFound, {}};
        return {SecretReadStatus::Found, *secret};
    }
    Status write(const std::string& value) override {
        ++writes;
        if (!available || !accepts_writes) return Error{"refused"};
        secret = value;
        return {};
    }
};

KeyBytes patterned(unsigned char seed) {
    KeyBytes key{};
    for (std::size_t i = 0; i < key.size(); ++i) key[i] = static_cast<unsigned char>(seed + i);
    return key;
}

class StorageKeyTest : public ::testing::Test {
  protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() /
                ("fw-keystore-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root_);
        key_file_ = root_ / "ferrowyn-desktop" / "session-storage.key";
    }
    void TearDown() override { fs::remove_all(root_); }

    StorageKey resolve() {
        auto result = resolve_storage_key(store_, key_file_, [this] { return patterned(++seed_); });
        EXPECT_TRUE(result);
        return result ? result.value() : StorageKey{};
    }

    unsigned mode_of(const fs::path& path) {
        struct stat info {};
        EXPECT_EQ(::stat(path.c_str(), &info), 0);
        return info.st_mode & 0777;
    }

    fs::path root_;
    fs::path key_file_;
    MemoryStore store_;
    unsigned char seed_ = 0;
};

TEST_F(StorageKeyTest, MakesOneKeyInTheCredentialStoreAndKeepsIt) {
    const auto first = resolve();
    const auto second = resolve();
    EXPECT_EQ(first.protection, KeyProtection::Keychain);
    EXPECT_EQ(first.bytes, patterned(1));
    EXPECT_EQ(second.bytes, first.bytes);
    EXPECT_EQ(store_.writes, 1);
    EXPECT_FALSE(fs::exists(key_file_));
}

TEST_F(StorageKeyTest, FallsBackToAUserOnlyKeyFileWithoutACredentialStore) {
    store_.available = false;
    const auto first = resolve();
    EXPECT_EQ(first.protection, KeyProtection::KeyFile);
    EXPECT_EQ(mode_of(key_file_), 0600u);
    EXPECT_EQ(mode_of(key_file_.parent_path()), 0700u);
    EXPECT_EQ(fs::file_size(key_file_), 32u);
    EXPECT_EQ(resolve().bytes, first.bytes);
}

TEST_F(StorageKeyTest, FallsBackToTheKeyFileWhenTheStoreRefusesTheWrite) {
    store_.accepts_writes = false;
    EXPECT_EQ(resolve().protection, KeyProtection::KeyFile);
    EXPECT_TRUE(fs::exists(key_file_));
}

TEST_F(StorageKeyTest, MovesAnEarlierKeyFileIntoTheStoreOnceOneAnswers) {
    store_.available = false;
    const auto from_file = resolve();
    store_.available = true;
    const auto moved = resolve();
    EXPECT_EQ(moved.protection, KeyProtection::Keychain);
    EXPECT_EQ(moved.bytes, from_file.bytes);
    EXPECT_FALSE(fs::exists(key_file_));
}

TEST_F(StorageKeyTest, ReplacesAKeyFileThatOthersCouldRead) {
    store_.available = false;
    const auto first = resolve();
    fs::permissions(key_file_, fs::perms::group_read, fs::perm_options::add);
    const auto second = resolve();
    EXPECT_NE(second.bytes, first.bytes);
    EXPECT_EQ(mode_of(key_file_), 0600u);
}

TEST_F(StorageKeyTest, ReplacesAMalformedStoredSecret) {
    store_.secret = "short";
    const auto key = resolve();
    EXPECT_EQ(key.bytes, patterned(1));
    EXPECT_EQ(store_.secret->size(), 32u);
}

TEST_F(StorageKeyTest, ReportsAnErrorWhenNeitherPlaceCanHoldAKey) {
    store_.available = false;
    fs::create_directories(root_);
    std::ofstream(root_ / "ferrowyn-desktop") << "a file where the folder should be";
    const auto result = resolve_storage_key(store_, key_file_, [] { return patterned(9); });
    ASSERT_FALSE(result);
    EXPECT_NE(result.error().message.find("ferrowyn-desktop"), std::string::npos);
}

TEST(StorageKeyCommand, AnswersBase64AndProtectionAndRetriesAfterAFailure) {
    int calls = 0;
    auto handler = storage_key_command([&calls]() -> Result<StorageKey> {
        if (++calls == 1) return Error{"no credential store"};
        return StorageKey{patterned(0), KeyProtection::KeyFile};
    });
    const auto failed = handler(nlohmann::json::object());
    ASSERT_FALSE(failed.ok());
    EXPECT_EQ(failed.error().message, "Failed to load storage key: no credential store");

    const auto answered = handler(nlohmann::json::object());
    ASSERT_TRUE(answered.ok());
    const auto& answer = answered.value();
    EXPECT_EQ(answer.dump(),
              R"({"key":"AAECAwQFBgcICQoLDA0ODxAREhMUFRYXGBkaGxwdHh8=","protection":"key-file"})");
    EXPECT_EQ(handler(nlohmann::json::object()).value(), answer);  // kept, not resolved again
    EXPECT_EQ(calls, 2);
}

}  // namespace
}  // namespace ferrowyn
