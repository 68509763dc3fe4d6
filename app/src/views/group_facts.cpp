/*
 * Builds the sentences shown about a group from its ownership, share count and edit right, with a
 * generic word wherever the owner's name is unknown.
 */
#include "views/group_facts.h"

#include "views/english_dates.h"

#include <QLocale>

namespace {

// Each caller picks the fallback that fits its place in the sentence, such as "someone" mid-line
// or "Someone" at the start.
QString ownerOr(const Category &group, const QString &fallback)
{
    return group.ownerName().value_or(fallback);
}

} // namespace

QString GroupFacts::sharedBy(const Category &group)
{
    return QStringLiteral("Shared by ") + ownerOr(group, QStringLiteral("someone")) + QStringLiteral(" · ")
        + (group.canEdit() ? QStringLiteral("you can edit") : QStringLiteral("view only"));
}

QString GroupFacts::audience(const Category &group)
{
    if (group.sharedWithMe())
        return sharedBy(group);
    // A count of 0 or less reads as private; 1 gives "Shared with 1 person" and 3 gives "Shared
    // with 3 persons".
    if (group.shareCount() < 1)
        return QStringLiteral("Only you");
    return QStringLiteral("Shared with %1 person%2")
        .arg(group.shareCount())
        .arg(group.shareCount() == 1 ? QString() : QStringLiteral("s"));
}

QString GroupFacts::bannerText(const Category &group)
{
    return ownerOr(group, QStringLiteral("Someone")) + QStringLiteral(" shared this group with you")
        + (group.canEdit() ? QStringLiteral(". You can add and tick off tasks.") : QStringLiteral(" to view."));
}

QString GroupFacts::emptyMessage(bool hasGroup, const Category &group)
{
    // Only a group the person may just view points at its owner; no group or an editable one
    // invites adding a task.
    if (hasGroup && !group.canEdit())
        return ownerOr(group, QStringLiteral("The owner")) + QStringLiteral(" has nothing open in this group.");
    return QStringLiteral("Nothing here. Tap + to add a task.");
}

QString GroupFacts::headerSubtitle(bool hasGroup, const Category &group, const QDateTime &now)
{
    if (hasGroup && !group.isMine())
        return sharedBy(group);
    // The day is written in English whatever the system language, for example "Monday, Mar 4".
    return englishDates().toString(now.date(), QStringLiteral("dddd, MMM d"));
}

QString GroupFacts::accessLine(const Category &group)
{
    return group.canEdit() ? QStringLiteral("You can add and tick off tasks")
                           : QStringLiteral("You can only look at this list");
}

QString GroupFacts::askLine(const Category &group)
{
    return QStringLiteral("Ask ") + ownerOr(group, QStringLiteral("the owner")) + QStringLiteral(" to change your access.");
}
