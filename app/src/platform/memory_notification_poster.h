#pragma once

#include "platform/notification_poster.h"

#include <QList>

// A poster that keeps what it was asked to show, for tests and for runs without a desktop.
class MemoryNotificationPoster : public NotificationPoster
{
    Q_OBJECT

public:
    struct Posted
    {
        quint32 number;
        quint32 replaces;
        Notice notice;
    };

    using NotificationPoster::NotificationPoster;

    void open() override;
    quint32 post(const Notice &notice, quint32 replaces) override;
    void close(quint32 posted) override;

    // Every notice posted, in order.
    const QList<Posted> &posted() const { return m_posted; }
    const QList<quint32> &closed() const { return m_closed; }
    void clear();

    // Makes open() or post() fail with this message; empty to succeed again.
    void setOpenFailure(const QString &message) { m_openFailure = message; }
    void setPostFailure(const QString &message) { m_postFailure = message; }

private:
    QList<Posted> m_posted;
    QList<quint32> m_closed;
    quint32 m_next = 1;
    QString m_openFailure;
    QString m_postFailure;
};
