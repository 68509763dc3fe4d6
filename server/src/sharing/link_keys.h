#pragma once

#include <QByteArray>
#include <QString>

namespace kelvory::server {

class Database;

// Signs the addresses of public links and share invitations, so that no address is ever stored:
// a signature is computed from what it names (including the row's own random secret, so an address
// dies with its row) with a secret key kept in a file beside the database ("<database file>-link.key",
// readable by the owner only, made on first use).
class LinkKeys
{
public:
    // Loads or creates the key of `db`. Throws std::runtime_error when the key cannot be used.
    explicit LinkKeys(const Database &db);
    ~LinkKeys();
    LinkKeys(const LinkKeys &) = delete;
    LinkKeys &operator=(const LinkKeys &) = delete;

    // A fresh random secret for a new share or link row (or a rotated link), as hex text.
    static QString newRowSecret();

    // The URL-safe signature of `subject` (such as "link/12/3/<row secret>").
    QString sign(const QString &subject) const;
    // Whether `signature` is the signature of `subject`, compared in constant time.
    bool verify(const QString &subject, const QString &signature) const;

private:
    QByteArray m_key;
};

} // namespace kelvory::server
