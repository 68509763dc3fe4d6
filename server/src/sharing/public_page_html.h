#pragma once

#include <QList>
#include <QString>

namespace kelvory::server {

// One task as the public page shows it.
struct PublicTask
{
    QString title;
    QString notes;
    QString groupName;
    QString dueDate; // YYYY-MM-DD or empty
    QString dueTime; // HH:MM:SS or empty
    int priority = 2;
    bool completed = false;
};

// What a public link shows: a group with its tasks (and those of its sub-groups), or one task.
struct PublicPage
{
    QString heading;
    bool isGroup = false;
    QList<PublicTask> tasks;
};

// The read-only page of a public link; every text from the data is escaped.
QString publicPageHtml(const PublicPage &page);

// The page of an address that is not (or no longer) a public link.
QString publicLinkGoneHtml();

} // namespace kelvory::server
