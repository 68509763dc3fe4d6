#include "services/share_service.h"

#include "models/record_read.h"
#include "services/api_client.h"
#include "services/resource_path.h"

#include <nlohmann/json.hpp>

#include <exception>

namespace {

using Json = nlohmann::ordered_json;

// "?category=N" for a group, else "?todo=N".
QString itemQuery(const ShareTarget &target)
{
    if (target.categoryId)
        return QStringLiteral("?category=%1").arg(*target.categoryId);
    return QStringLiteral("?todo=%1").arg(target.todoId.value_or(0));
}

// Adds the item key: "category" for a group, else "todo".
void addItemKey(Json &body, const ShareTarget &target)
{
    // ordered_json keeps insertion order, so the item key is written after any keys the caller has
    // already set.
    if (target.categoryId)
        body["category"] = *target.categoryId;
    else
        body["todo"] = target.todoId.value_or(0);
}

} // namespace

QCoro::Task<SharingInfo> ShareService::fetch(ShareTarget target)
{
    const QString query = itemQuery(target);
    // Both requests go out before either answer is awaited.
    QCoro::Task<JsonDocument> sharesRequest = m_api->get(QStringLiteral("/shares/") + query);
    QCoro::Task<JsonDocument> linksRequest = m_api->get(QStringLiteral("/public-links/") + query);
    // Wait for both even when the first fails, so no request outlives the call.
    std::exception_ptr failure;
    JsonDocument sharesAnswer;
    JsonDocument linksAnswer;
    try {
        sharesAnswer = co_await std::move(sharesRequest);
    } catch (...) {
        failure = std::current_exception();
    }
    try {
        linksAnswer = co_await std::move(linksRequest);
    } catch (...) {
        if (!failure)
            failure = std::current_exception();
    }
    // The rethrow happens only after both awaits have finished, so neither task is abandoned while
    // it is still running.
    if (failure)
        std::rethrow_exception(failure);

    QList<Share> shares = json::readList<Share>(json::answerRoot(sharesAnswer));
    // The links answer must be a JSON array. Only its first element is read, and an empty array
    // leaves the item with no public link.
    const simdjson::dom::array links = json::requireArray(json::answerRoot(linksAnswer));
    std::optional<PublicLink> link;
    // The size check comes first so that at(0) always names an existing element before
    // value_unsafe reads it.
    if (links.size() > 0)
        link = PublicLink::fromJson(links.at(0).value_unsafe());
    co_return SharingInfo(std::move(shares), std::move(link));
}

QCoro::Task<QList<Invitation>> ShareService::fetchInvitations()
{
    const JsonDocument answer = co_await m_api->get(QStringLiteral("/invitations/"));
    co_return json::readList<Invitation>(json::answerRoot(answer));
}

QCoro::Task<Share> ShareService::invite(QString email, QString access, ShareTarget target)
{
    Json body;
    body["email"] = email.toStdString();
    body["access"] = access.toStdString();
    addItemKey(body, target);
    // The answer's root is read as the newly created share.
    const JsonDocument answer = co_await m_api->post(QStringLiteral("/shares/"), body);
    co_return Share::fromJson(json::answerRoot(answer));
}

QCoro::Task<Share> ShareService::setAccess(qint64 shareId, QString access)
{
    Json body;
    body["access"] = access.toStdString();
    // The PATCH body carries only the access key, so no other field of the share is sent.
    const JsonDocument answer = co_await m_api->patch(idPath("shares", shareId), body);
    co_return Share::fromJson(json::answerRoot(answer));
}

QCoro::Task<> ShareService::revoke(qint64 shareId)
{
    co_await m_api->del(idPath("shares", shareId));
}

QCoro::Task<PublicLink> ShareService::publish(ShareTarget target)
{
    // The body is an object from the start, and addItemKey then adds exactly one item key to it.
    Json body = Json::object();
    addItemKey(body, target);
    const JsonDocument answer = co_await m_api->post(QStringLiteral("/public-links/"), body);
    co_return PublicLink::fromJson(json::answerRoot(answer));
}

QCoro::Task<PublicLink> ShareService::rotate(qint64 linkId)
{
    // Rotation is a POST with no body to the link's rotate address. The answer is the link with
    // its new address.
    const JsonDocument answer = co_await m_api->post(idPath("public-links", linkId, "rotate/"));
    co_return PublicLink::fromJson(json::answerRoot(answer));
}

QCoro::Task<PublicLink> ShareService::setShowCompleted(qint64 linkId, bool showCompleted)
{
    Json body;
    // The PATCH body carries only show_completed, and the answer is the updated link.
    body["show_completed"] = showCompleted;
    const JsonDocument answer = co_await m_api->patch(idPath("public-links", linkId), body);
    co_return PublicLink::fromJson(json::answerRoot(answer));
}

QCoro::Task<> ShareService::unpublish(qint64 linkId)
{
    co_await m_api->del(idPath("public-links", linkId));
}

QCoro::Task<> ShareService::acceptInvitation(qint64 invitationId)
{
    // Both invitation calls post with no body, and any answer is discarded.
    co_await m_api->post(idPath("invitations", invitationId, "accept/"));
}

QCoro::Task<> ShareService::declineInvitation(qint64 invitationId)
{
    co_await m_api->post(idPath("invitations", invitationId, "decline/"));
}
