/*
 * A single shared instance whose check always finishes with no update.
 */
#include "services/update_service.h"

UpdateService &UpdateService::instance()
{
    static UpdateService service;
    return service;
}

QCoro::Task<std::optional<AvailableUpdate>> UpdateService::check()
{
    co_return std::nullopt;
}
