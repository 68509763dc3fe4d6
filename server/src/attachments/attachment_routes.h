#pragma once

#include "tasks/task_data_context.h"

namespace kelvory::server {

// POST /api/todos/ID/attachments/ (multipart upload, one part "file"), GET
// /api/attachments/ID/download/ (the bytes, as a download) and DELETE /api/attachments/ID/. Rights
// are those on the attachment's task.
void addAttachmentRoutes(Router &router, TaskDataContextPtr context);

} // namespace kelvory::server
