/*
 * Posts, closes and reports clicks on desktop notifications through the freedesktop notification
 * service on the session bus. open() checks that the bus is connected and that the service is
 * running or can be activated, throwing NotificationError otherwise. It also subscribes once to
 * ActionInvoked. post() sends a blocking Notify call that waits up to two seconds and returns the
 * service's id, which callers pass back as `replaces` or to close(). close() is sent without
 * waiting for a reply.
 */
#include "platform/dbus_notification_poster.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>

namespace {

const QString service = QStringLiteral("org.freedesktop.Notifications");
const QString path = QStringLiteral("/org/freedesktop/Notifications");
const QString interface = QStringLiteral("org.freedesktop.Notifications");
const QString defaultAction = QStringLiteral("default");
// A notification service answers within milliseconds; a hung one must not hold the window long.
constexpr int callTimeoutMs = 2000;

bool serviceReachable(QDBusConnection &bus)
{
    QDBusConnectionInterface *names = bus.interface();
    if (!names)
        return false;
    if (names->isServiceRegistered(service))
        return true;
    // A service that is not running yet still counts when the bus can start it on demand.
    const QDBusReply<QStringList> activatable = names->call(QStringLiteral("ListActivatableNames"));
    return activatable.isValid() && activatable.value().contains(service);
}

} // namespace

DBusNotificationPoster::DBusNotificationPoster(QObject *parent) : NotificationPoster(parent) { }

void DBusNotificationPoster::open()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        throw NotificationError("no session bus: " + bus.lastError().message().toStdString());
    if (!serviceReachable(bus))
        throw NotificationError("no notification service on the session bus");
    // If connecting fails, m_listening stays false and the next open() tries again.
    if (!m_listening) {
        m_listening = bus.connect(service, path, interface, QStringLiteral("ActionInvoked"), this,
                                  SLOT(onActionInvoked(uint, QString)));
    }
}

quint32 DBusNotificationPoster::post(const Notice &notice, quint32 replaces)
{
    QDBusMessage call = QDBusMessage::createMethodCall(service, path, interface, QStringLiteral("Notify"));
    const bool now = notice.channel == NoticeChannel::NowNotice;
    QVariantMap hints{
        {QStringLiteral("desktop-entry"), QStringLiteral("kelvory")},
        {QStringLiteral("category"), now ? QStringLiteral("x-kelvory.now") : QStringLiteral("x-kelvory.reminder")},
        // Reminders ask for attention; the standing now notice stays quiet.
        {QStringLiteral("urgency"), QVariant::fromValue<uchar>(now ? 0 : 1)},
    };
    if (now)
        hints.insert(QStringLiteral("suppress-sound"), true);
    // Actions are given as key and label pairs; a notice with task id 0 gets no actions.
    const QStringList actions = notice.taskId != 0 ? QStringList{defaultAction, QStringLiteral("Open")} : QStringList{};
    // A negative expiry becomes -1, the server's default, and larger values are capped at the int
    // maximum, so 5000000000 ms becomes 2147483647.
    const int expire = notice.expireMs < 0 ? -1 : int(std::min<qint64>(notice.expireMs, std::numeric_limits<int>::max()));
    // Arguments follow Notify's order: app name, replaced id, icon, summary, body, actions, hints
    // and timeout. A replaces value of 0 asks for a new notice.
    call << QStringLiteral("Kelvory") << uint(replaces) << QStringLiteral("kelvory") << notice.heading << notice.text
         << actions << hints << expire;
    const QDBusReply<uint> reply = QDBusConnection::sessionBus().call(call, QDBus::Block, callTimeoutMs);
    if (!reply.isValid())
        throw NotificationError(reply.error().message().toStdString());
    return reply.value();
}

void DBusNotificationPoster::close(quint32 posted)
{
    QDBusMessage call = QDBusMessage::createMethodCall(service, path, interface, QStringLiteral("CloseNotification"));
    call << uint(posted);
    // Sent without waiting, so a failure to close is not reported.
    QDBusConnection::sessionBus().call(call, QDBus::NoBlock);
}

void DBusNotificationPoster::onActionInvoked(uint posted, const QString &action)
{
    // Only the default action counts; posted is the id that post() returned.
    if (action == defaultAction)
        Q_EMIT activated(posted);
}
