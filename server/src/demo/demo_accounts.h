#pragma once

#include <QString>

#include <optional>
#include <stdexcept>

namespace kelvory::server {

class Database;

// Thrown when a demo user name or e-mail address belongs to an account that is not the demo one.
class DemoAccountConflict : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// The id of the demo account with this user name and e-mail address, or nothing when neither is in
// use. Throws DemoAccountConflict when either belongs to an account whose other field differs: that
// is a person's own account, which the demo must leave alone.
std::optional<qint64> findDemoAccount(const Database &db, const QString &email, const QString &username);

} // namespace kelvory::server
