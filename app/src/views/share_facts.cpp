/*
 * Words the share screen's link and people lines. ago() turns the seconds between two moments into
 * the coarsest whole unit, and the line builders append it to a last-viewed or last-seen moment.
 */
#include "views/share_facts.h"

QString ShareFacts::ago(const QDateTime &moment, const QDateTime &now)
{
    const qint64 seconds = moment.secsTo(now);
    // A moment after `now` gives negative seconds, so it also reads "just now".
    if (seconds < 60)
        return QStringLiteral("just now");
    const qint64 minutes = seconds / 60;
    if (minutes < 60)
        return QStringLiteral("%1m ago").arg(minutes);
    const qint64 hours = minutes / 60;
    if (hours < 24)
        return QStringLiteral("%1h ago").arg(hours);
    const qint64 days = hours / 24;
    if (days < 30)
        return QStringLiteral("%1d ago").arg(days);
    // Units truncate: 119 minutes reads "1h ago", and 45 days is 45 / 30 = 1, so "1mo ago".
    return QStringLiteral("%1mo ago").arg(days / 30);
}

QString ShareFacts::viewsLine(const PublicLink &link, const QDateTime &now)
{
    QString line = QStringLiteral("%1 view").arg(link.viewCount());
    // Only exactly one view stays singular; 0 views is plural.
    if (link.viewCount() != 1)
        line += u's';
    if (link.lastViewedAt())
        line += QStringLiteral(" · last opened ") + ago(*link.lastViewedAt(), now);
    return line;
}

QString ShareFacts::personName(const Share &share)
{
    return share.person().value_or(share.email());
}

QString ShareFacts::statusLine(const Share &share, const QDateTime &now)
{
    // The checks run in order, so a waiting share never shows its invited or last-seen line.
    if (share.isWaiting())
        return QStringLiteral("No Kelvory account on that address yet");
    if (share.isInvited())
        return QStringLiteral("Waiting for them to accept");
    if (share.lastSeenAt())
        return QStringLiteral("Last opened ") + ago(*share.lastSeenAt(), now);
    return share.email();
}

QString ShareFacts::initials(const Share &share)
{
    // An address shorter than two characters gives only what it has.
    return share.email().left(2).toUpper();
}
