#pragma once

#include "tasks/task_data_context.h"

namespace kelvory::server {

// /api/shares/ (the people an item is shared with, "?category=ID" or "?todo=ID"; invite by e-mail)
// and /api/shares/ID/ (change access, revoke). Only the item's owner may use them.
void addShareRoutes(Router &router, TaskDataContextPtr context);

} // namespace kelvory::server
