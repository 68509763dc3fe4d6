#pragma once

#include "tasks/task_data_context.h"

namespace kelvory::server {

// /api/categories/ (the groups a person sees; create, with an optional parent the person may write)
// and /api/categories/ID/ (read; rename, recolour or move, by the owner only; a parent cycle is refused).
void addGroupRoutes(Router &router, TaskDataContextPtr context);

} // namespace kelvory::server
