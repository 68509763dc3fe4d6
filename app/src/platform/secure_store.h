#pragma once

#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>
#include <stdexcept>

// A failure of the secure store (no keyring, locked keyring, backend error).
class SecureStoreError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// The platform's secure key-value store for session tokens. Values are bare texts.
// Every operation throws SecureStoreError when the store cannot be used.
class SecureStore
{
public:
    virtual ~SecureStore() = default;

    // The value under key, or nothing when no entry exists.
    virtual QCoro::Task<std::optional<QString>> read(QString key) = 0;
    virtual QCoro::Task<> write(QString key, QString value) = 0;
    // Removing an absent entry is not a failure.
    virtual QCoro::Task<> remove(QString key) = 0;
};
