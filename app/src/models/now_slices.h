#pragma once

#include "models/task_window.h"
#include "models/todo.h"

#include <QDateTime>
#include <QList>
#include <QtQml/qqmlregistration.h>

// One piece of the coming hours and the task to work on during it.
class NowSlice
{
    Q_GADGET
    QML_VALUE_TYPE(nowSlice)
    Q_PROPERTY(QDateTime from READ from CONSTANT)
    Q_PROPERTY(QDateTime until READ until CONSTANT)
    Q_PROPERTY(Todo todo READ todo CONSTANT)
    Q_PROPERTY(TaskWindow window READ window CONSTANT)
    Q_PROPERTY(int others READ others CONSTANT)

public:
    NowSlice() = default;
    // From and until in milliseconds since the epoch.
    NowSlice(qint64 fromMs, qint64 untilMs, const Todo &todo, const TaskWindow &window, int others);

    QDateTime from() const;
    QDateTime until() const;
    qint64 fromMs() const { return m_fromMs; }
    qint64 untilMs() const { return m_untilMs; }
    const Todo &todo() const { return m_todo; }
    const TaskWindow &window() const { return m_window; }
    // How many other open tasks' windows also cover the start of the piece.
    int others() const { return m_others; }

    friend bool operator==(const NowSlice &, const NowSlice &) = default;

private:
    qint64 m_fromMs = 0;
    qint64 m_untilMs = 0;
    Todo m_todo;
    TaskWindow m_window;
    int m_others = 0;
};

// The timetable of the next 18 hours from now: cut at every start and end of an open task's
// window, each piece naming the covering task whose deadline comes first. Moments that no
// window covers are left out. At most 24 pieces, in time order.
QList<NowSlice> nowSlices(const QList<Todo> &todos, const QDateTime &now);
