#pragma once

#include "tasks/task_data_context.h"

namespace kelvory::server {

// /api/invitations/ (the shares offered to the caller) and /api/invitations/ID/accept/ and
// /decline/ (an accepted share is in use; a declined one is gone).
void addInvitationRoutes(Router &router, TaskDataContextPtr context);

} // namespace kelvory::server
