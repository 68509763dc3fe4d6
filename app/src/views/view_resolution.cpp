/*
 * Maps a view choice to its key, counting deadlines only for Auto.
 */
#include "views/view_resolution.h"

#include "models/local_time.h"
#include "models/task_window.h"

QString resolveView(ViewChoice::Value choice, const QList<Todo> &visible, const QDateTime &now, int weekStartsOn)
{
    if (choice != ViewChoice::Auto)
        return ViewChoice::key(choice);
    // The day window starts at today's local midnight and spans one day, so four tasks due today
    // win before the week is counted.
    if (countDeadlines(visible, localDateTime(now.date(), QTime(0, 0)), 1) >= 4)
        return ViewChoice::key(ViewChoice::Day);
    if (countDeadlines(visible, weekStartFor(now, weekStartsOn), 7) >= 7)
        return ViewChoice::key(ViewChoice::Week);
    return ViewChoice::key(ViewChoice::List);
}
