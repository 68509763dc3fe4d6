#pragma once

#include "platform/secure_store.h"

// The desktop secure store: the system keyring through QtKeychain, without the insecure
// plain-text fallback. Entries are kept under the application's store service name.
class KeychainSecureStore : public SecureStore
{
public:
    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<> write(QString key, QString value) override;
    QCoro::Task<> remove(QString key) override;
};
