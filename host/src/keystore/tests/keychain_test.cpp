// The QtKeychain store against a real Secret Service (gnome-keyring on a private session bus,
// started by run_with_keyring.sh).
#include "keystore/qt_keychain_store.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <filesystem>

namespace ferrowyn {
namespace {

TEST(QtKeychainStore, WritesReadsAndKeepsTheSessionKeyInTheSecretService) {
    QtKeychainStore store(QStringLiteral("Ferrowyn Desktop Test"), QStringLiteral("storage-key"));
    EXPECT_EQ(store.read().status, SecretReadStatus::NotFound);

    const auto key_file = std::filesystem::temp_directory_path() /
                          ("fw-keychain-" + std::to_string(::getpid())) / "session-storage.key";
    int made = 0;
    const auto random_key = [&made] {
        KeyBytes key{};
        key.fill(static_cast<unsigned char>(0x40 + ++made));
        return key;
    };
    const auto first = resolve_storage_key(store, key_file, random_key);
    const auto second = resolve_storage_key(store, key_file, random_key);
    ASSERT_TRUE(first);
    ASSERT_TRUE(second);
    EXPECT_EQ(first.value().protection, KeyProtection::Keychain);
    EXPECT_EQ(second.value().bytes, first.value().bytes);
    EXPECT_EQ(made, 1);
    EXPECT_FALSE(std::filesystem::exists(key_file));

    const auto read = store.read();
    ASSERT_EQ(read.status, SecretReadStatus::Found);
    EXPECT_EQ(read.secret, std::string(32, '\x41'));
}

}  // namespace
}  // namespace ferrowyn

int main(int argc, char** argv) {
    const QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
