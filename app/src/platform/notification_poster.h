#pragma once

#include "platform/notice.h"

#include <QObject>

// Shows notifications on the desktop at once. Posted notices are named by the number the
// desktop hands back.
class NotificationPoster : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // Checks that the desktop can show notifications; throws NotificationError otherwise.
    virtual void open() = 0;
    // Shows the notice, in place of the posted notice `replaces` when that is not 0; returns the
    // new notice's number. Throws NotificationError.
    virtual quint32 post(const Notice &notice, quint32 replaces) = 0;
    // Takes a shown notice away; failures are ignored.
    virtual void close(quint32 posted) = 0;

Q_SIGNALS:
    // The person clicked the posted notice.
    void activated(quint32 posted);
};
