#pragma once

#include <QDateTime>

namespace kelvory::server {

class Database;
struct TaskDataContext;

// What a person's load of tasks or groups brings about before it is answered: due auto-completing
// tasks are completed, and the shares the person uses note that they were seen at `now`. Run it
// inside a write transaction.
void upkeepOnLoad(const TaskDataContext &context, qint64 userId, const QDateTime &now);

} // namespace kelvory::server
