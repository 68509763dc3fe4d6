/*
 * Builds one TaskDataContext and registers every task data route family with it, so they all share
 * one database, one set of options, one sightings record, one public address and one worker pool.
 */
#include "tasks/task_data_routes.h"

#include "attachments/attachment_routes.h"
#include "sharing/invitation_routes.h"
#include "sharing/public_link_routes.h"
#include "sharing/share_routes.h"
#include "tasks/group_routes.h"
#include "tasks/task_routes.h"

namespace kelvory::server {

void addTaskDataRoutes(Router &router, const Database &db, const ServerOptions &options, ShareSightings &sightings,
    const QString &publicUrl, WorkerPool &readers)
{
    // Each registered handler holds a copy of this pointer, so the context outlives this function.
    const auto context = std::make_shared<const TaskDataContext>(db, options, sightings, publicUrl, readers);
    addTaskRoutes(router, context);
    addGroupRoutes(router, context);
    addAttachmentRoutes(router, context);
    addShareRoutes(router, context);
    addInvitationRoutes(router, context);
    addPublicLinkRoutes(router, context);
}

} // namespace kelvory::server
