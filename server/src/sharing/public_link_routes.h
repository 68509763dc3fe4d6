#pragma once

#include "tasks/task_data_context.h"

namespace kelvory::server {

// /api/public-links/ (an item's link, "?category=ID" or "?todo=ID"; create), /api/public-links/ID/
// (show_completed; switch off) and /api/public-links/ID/rotate/ (a new address; the old one stops
// at once), for the item's owner; and /public/ID/?key=... , the read-only page anybody may open.
void addPublicLinkRoutes(Router &router, TaskDataContextPtr context);

} // namespace kelvory::server
