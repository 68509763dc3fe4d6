#pragma once

#include <QByteArray>

// The answers of a 10,000-task account, as the service sends them, shared by the benchmarks.

constexpr int kTaskCount = 10000;

// A task list with every key of a task, dates over a few weeks, some reminders and attachments,
// a few groups, some tasks shared with the person.
QByteArray taskListAnswer();
// The five groups those tasks sit in, one of them nested and one shared with the person.
QByteArray groupListAnswer();
