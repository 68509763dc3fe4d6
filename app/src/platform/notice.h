#pragma once

#include <QString>

#include <stdexcept>

// Notices are grouped as the person would want to silence them: reminders and due notices on
// one side, the standing now notice on the other.
enum class NoticeChannel { Reminders, NowNotice };

// One desktop notification as it is posted.
struct Notice
{
    QString heading;
    QString text;
    NoticeChannel channel = NoticeChannel::Reminders;
    // The task that clicking the notice opens; 0 for none.
    qint64 taskId = 0;
    // The notice vanishes by itself after this many milliseconds; -1 leaves it to the desktop.
    qint64 expireMs = -1;
};

// The desktop cannot show or schedule a notification.
class NotificationError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};
