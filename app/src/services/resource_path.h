#pragma once

#include <QLatin1String>
#include <QString>

// The path of one item of a collection, with an optional action after it:
// ("todos", 5) gives "/todos/5/", ("invitations", 5, "accept/") gives "/invitations/5/accept/".
inline QString idPath(const char *collection, qint64 id, const char *action = "")
{
    return QStringLiteral("/%1/%2/%3").arg(QLatin1String(collection)).arg(id).arg(QLatin1String(action));
}
