#pragma once

#include <QString>

#include <optional>

namespace kelvory::server {

class Database;
class FieldErrors;

inline constexpr int minimumPasswordLength = 8;
inline constexpr int maximumUsernameLength = 150;
inline constexpr int maximumEmailLength = 254;
inline constexpr int maximumNameLength = 150;

// Each returns the message for a refused value, or nothing when the value is acceptable.
std::optional<QString> emailProblem(const QString &email);
std::optional<QString> usernameProblem(const QString &username);
std::optional<QString> passwordProblem(const QString &password);
// A person's full name may be empty.
std::optional<QString> nameProblem(const QString &name);

// Adds "already in use" messages for an e-mail address or user name that another account than
// `exceptId` holds.
void checkEmailFree(const Database &db, const QString &email, qint64 exceptId, FieldErrors &errors);
void checkUsernameFree(const Database &db, const QString &username, qint64 exceptId, FieldErrors &errors);

} // namespace kelvory::server
