// The credential store through QtKeychain: Secret Service on Linux, Credential Manager on Windows,
// the Keychain on macOS.
#pragma once

#include <QString>
#include <chrono>

#include "keystore/storage_key.h"

namespace ferrowyn {

class QtKeychainStore final : public CredentialStore {
  public:
    // A store that has not answered within `patience` (a locked keyring waiting for a prompt
    // nobody sees) counts as unavailable.
    QtKeychainStore(QString service, QString entry,
                    std::chrono::milliseconds patience = std::chrono::seconds(15));

    SecretRead read() override;
    Status write(const std::string& secret) override;

  private:
    QString service_;
    QString entry_;
    std::chrono::milliseconds patience_;
};

}  // namespace ferrowyn
