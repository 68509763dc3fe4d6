#pragma once

#include "platform/notification_poster.h"

// Posts through the desktop's notification service on the session bus. Clicking a notice (its
// default action) is reported as activated().
class DBusNotificationPoster : public NotificationPoster
{
    Q_OBJECT

public:
    explicit DBusNotificationPoster(QObject *parent = nullptr);

    void open() override;
    quint32 post(const Notice &notice, quint32 replaces) override;
    void close(quint32 posted) override;

private Q_SLOTS:
    void onActionInvoked(uint posted, const QString &action);

private:
    bool m_listening = false;
};
