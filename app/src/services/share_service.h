#pragma once

#include "models/share.h"

#include <QList>
#include <QString>
#include <qcoro/qcorotask.h>

#include <optional>

class ApiClient;

// The task or group a sharing call is about: a group id or a task id. When both are set, the
// group wins and the task id is ignored.
struct ShareTarget
{
    std::optional<qint64> categoryId {};
    std::optional<qint64> todoId {};
};

// The service's addresses and request bodies for shares, public links and invitations. Holds
// nothing but the client; caches and retries nothing. Failures go to the caller unchanged.
class ShareService
{
public:
    explicit ShareService(ApiClient *api) : m_api(api) { }

    // The item's people and public link, both requested at once. Finishes when both answers are
    // in and fails when either failed; never gives a partial result.
    QCoro::Task<SharingInfo> fetch(ShareTarget target);
    QCoro::Task<QList<Invitation>> fetchInvitations();
    // access: "read" or "write".
    QCoro::Task<Share> invite(QString email, QString access, ShareTarget target);
    QCoro::Task<Share> setAccess(qint64 shareId, QString access);
    QCoro::Task<> revoke(qint64 shareId);
    QCoro::Task<PublicLink> publish(ShareTarget target);
    // A new address for the link; the old one stops working.
    QCoro::Task<PublicLink> rotate(qint64 linkId);
    QCoro::Task<PublicLink> setShowCompleted(qint64 linkId, bool showCompleted);
    QCoro::Task<> unpublish(qint64 linkId);
    QCoro::Task<> acceptInvitation(qint64 invitationId);
    QCoro::Task<> declineInvitation(qint64 invitationId);

private:
    ApiClient *m_api;
};
