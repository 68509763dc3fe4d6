/*
 * Builds the signed-in user's profile from parsed JSON and derives the name and initials a view
 * shows. The JSON's id must be present but is not kept.
 */
#include "models/user.h"

#include "models/json_read.h"

User::User(QString email, QString username, QString name, int weekStartsOn, bool showWeekend)
    : m_email(std::move(email)), m_username(std::move(username)), m_name(std::move(name)),
      m_weekStartsOn(weekStartsOn), m_showWeekend(showWeekend)
{
}

User User::fromJson(simdjson::dom::element json)
{
    const auto object = json::requireObject(json);
    // Read only so that a profile without an id, or with a non-integer id, is rejected; its value
    // is dropped.
    json::requiredInt(object, "id");
    const auto weekStart = json::optionalInt(object, "week_starts_on");
    // week_starts_on is shifted up by one, so 0 becomes 1 and 6 becomes 7; a missing value gives
    // 1.
    return User(json::optionalText(object, "email"), json::optionalText(object, "username"),
                json::optionalText(object, "name"), weekStart ? int(*weekStart) + 1 : 1,
                json::optionalBool(object, "show_weekend", false));
}

// Falls back from name to username to email, so the result is empty only when all three are empty.
QString User::displayName() const
{
    if (!m_name.isEmpty())
        return m_name;
    if (!m_username.isEmpty())
        return m_username;
    return m_email;
}

QString User::initials() const
{
    // Count characters, not UTF-16 units, so a name that starts with an emoji is not cut in half.
    const QString trimmed = displayName().trimmed();
    qsizetype end = 0;
    // Advances at most twice. A high surrogate with a unit after it takes both units, so "Ana"
    // ends at 2 and gives "AN".
    for (int taken = 0; taken < 2 && end < trimmed.size(); ++taken)
        end += trimmed.at(end).isHighSurrogate() && end + 1 < trimmed.size() ? 2 : 1;
    return trimmed.left(end).toUpper();
}
