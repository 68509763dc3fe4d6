/*
 * Wraps a task data handler so that requireToken identifies the caller first. The lambda holds the
 * shared context, which keeps the context alive for as long as the route is registered.
 */
#include "tasks/task_data_context.h"

namespace kelvory::server {

RouteHandler withCaller(const TaskDataContextPtr &context, TaskDataHandler handler)
{
    return requireToken(context->db, [context, handler](const RouteRequest &request, const Caller &caller) {
        return handler(*context, request, caller);
    });
}

} // namespace kelvory::server
