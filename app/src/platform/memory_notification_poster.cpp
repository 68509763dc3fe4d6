/*
 * Records notices in lists instead of showing them, and throws whichever failure message has been
 * set.
 */
#include "platform/memory_notification_poster.h"

void MemoryNotificationPoster::open()
{
    if (!m_openFailure.isEmpty())
        throw NotificationError(m_openFailure.toStdString());
}

quint32 MemoryNotificationPoster::post(const Notice &notice, quint32 replaces)
{
    if (!m_postFailure.isEmpty())
        throw NotificationError(m_postFailure.toStdString());
    // A replacement keeps the number it replaces; otherwise numbers count up from 1, so the first
    // two new notices get 1 and 2.
    const quint32 number = replaces != 0 ? replaces : m_next++;
    m_posted.append({number, replaces, notice});
    return number;
}

void MemoryNotificationPoster::close(quint32 posted)
{
    m_closed.append(posted);
}

void MemoryNotificationPoster::clear()
{
    m_posted.clear();
    m_closed.clear();
}
