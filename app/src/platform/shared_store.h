#pragma once

#include <QString>

#include <QList>

#include <optional>
#include <stdexcept>
#include <utility>
#include <variant>

// A failure of the shared store: it cannot be opened or written, or an entry holds a value of
// another type than the one asked for.
class SharedStoreError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// The key-value store shared with the home-screen widget: preferences and widget data.
// Reads are typed; an absent entry reads as nothing. Every operation throws SharedStoreError
// when the store fails or, for reads, when the stored value is not of the asked type.
class SharedStore
{
public:
    // One entry of a batch: a text or an integer.
    using Entry = std::pair<QString, std::variant<QString, int>>;

    virtual ~SharedStore() = default;

    virtual std::optional<QString> readText(const QString &key) = 0;
    virtual std::optional<int> readInt(const QString &key) = 0;
    virtual std::optional<bool> readBool(const QString &key) = 0;

    virtual void writeText(const QString &key, const QString &value) = 0;
    virtual void writeInt(const QString &key, int value) = 0;
    virtual void writeBool(const QString &key, bool value) = 0;
    // Writes every entry in one go: readers see all of them or none of them.
    virtual void writeAll(const QList<Entry> &entries) = 0;
};
