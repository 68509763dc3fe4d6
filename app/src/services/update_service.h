#pragma once

#include <QString>
#include <QUrl>

#include <qcoro/qcorotask.h>

#include <optional>

// A published build the person could move to.
struct AvailableUpdate
{
    QString version;
    QUrl downloadUrl;
};

// Looks for a newer published build. Desktop builds are updated by their package manager,
// so the desktop check never offers one.
class UpdateService
{
public:
    static UpdateService &instance();

    QCoro::Task<std::optional<AvailableUpdate>> check();

private:
    UpdateService() = default;
};
