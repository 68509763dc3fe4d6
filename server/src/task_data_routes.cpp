/*
 * Registers the whole task data API on a router. It builds one shared, read-only context and hands
 * the same pointer to every group of routes, so all of them read the same state.
 */
#include "task_data_routes.h"

#include "attachment_routes.h"
#include "group_routes.h"
#include "invitation_routes.h"
#include "public_link_routes.h"
#include "share_routes.h"
#include "task_routes.h"

namespace kelvory::server {

void addTaskDataRoutes(Router &router, const Database &db, const ServerOptions &options, ShareSightings &sightings,
    const QString &publicUrl, WorkerPool &readers)
{
    const auto context = std::make_shared<const TaskDataContext>(db, options, sightings, publicUrl, readers);
    addTaskRoutes(router, context);
    addGroupRoutes(router, context);
    addAttachmentRoutes(router, context);
    addShareRoutes(router, context);
    addInvitationRoutes(router, context);
    addPublicLinkRoutes(router, context);
}

} // namespace kelvory::server
