#pragma once

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

#include <qcoro/qcorotask.h>

class NotificationService;

// The work the gate runs once, after its first frame has been drawn: the notification
// permission request, then the update check. Lives inside the gate, so it goes away
// with it; every step checks that it is still there before going on.
class AuthGateState : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(QQuickItem *gate READ gate WRITE setGate NOTIFY gateChanged)
    Q_MOC_INCLUDE("services/notification_service.h")
    // Absent where the application runs without reminders (tests).
    Q_PROPERTY(NotificationService *notifications MEMBER m_notifications NOTIFY notificationsChanged)

public:
    explicit AuthGateState(QObject *parent = nullptr) : QObject(parent) { }

    QQuickItem *gate() const { return m_gate; }
    void setGate(QQuickItem *gate);

    void classBegin() override { }
    void componentComplete() override;

Q_SIGNALS:
    void gateChanged();
    void notificationsChanged();
    // Emitted when the after-first-frame work has run to its end.
    void afterFirstFrameDone();

private:
    QCoro::Task<> afterFirstFrame();

    QPointer<QQuickItem> m_gate;
    QPointer<NotificationService> m_notifications;
};
