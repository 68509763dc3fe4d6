#pragma once

#include "tasks/task_data_context.h"

namespace kelvory::server {

// /api/todos/ (list, optionally "?category=ID" for a group and the groups below it; create) and
// /api/todos/ID/ (read, change the keys sent, delete).
void addTaskRoutes(Router &router, TaskDataContextPtr context);

} // namespace kelvory::server
