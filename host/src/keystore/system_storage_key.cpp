// QtKeychain's entry "session-storage-key" of the service "Ferrowyn Desktop", keys from the OS's
// cryptographic random source.
#include "keystore/system_storage_key.h"

#include <QRandomGenerator>
#include <utility>

#include "keystore/qt_keychain_store.h"

namespace ferrowyn {
namespace {

KeyBytes system_random_key() {
    KeyBytes key{};
    // QRandomGenerator::system() draws from the OS's cryptographic source.
    for (auto& byte : key)
        byte = static_cast<unsigned char>(QRandomGenerator::system()->bounded(256));
    return key;
}

}  // namespace

StorageKeyResolver system_storage_key_resolver(std::filesystem::path key_file) {
    return [key_file = std::move(key_file)] {
        QtKeychainStore store(QStringLiteral("Ferrowyn Desktop"),
                              QStringLiteral("session-storage-key"));
        return resolve_storage_key(store, key_file, system_random_key);
    };
}

}  // namespace ferrowyn
