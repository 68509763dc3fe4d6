/*
 * Builds the sharing records from parsed JSON objects with the json field readers, filling a
 * default for each optional key that is missing. Share and Invitation keep access and status as
 * raw strings, and their checks and labels are worked out from those strings on each call.
 * PublicLink reads its counters the same way. SharingInfo passes its list of shares to QML as a
 * QVariantList.
 */
#include "models/share.h"

#include "models/record_read.h"
#include "models/variant_list.h"

namespace {

// One string serves as the default access for both Share and Invitation when "access" is absent.
const QString readAccess = QStringLiteral("read");

} // namespace

Share Share::fromJson(simdjson::dom::element json)
{
    const json::ObjectFields fields(json);
    Share share;
    share.m_id = json::requiredInt(fields, "id");
    share.m_email = json::requiredText(fields, "email");
    share.m_access = json::optionalText(fields, "access", readAccess);
    // A share without "status" counts as waiting, so isWaiting is true for it.
    share.m_status = json::optionalText(fields, "status", QStringLiteral("waiting"));
    // maybeText leaves the optional empty when "person" is absent, and QML then sees hasPerson
    // false.
    share.m_person = json::maybeText(fields, "person");
    share.m_inviteUrl = json::optionalText(fields, "invite_url");
    share.m_lastSeenAt = json::optionalInstant(fields, "last_seen_at");
    return share;
}

bool Share::isWaiting() const
{
    return m_status == QLatin1String("waiting");
}

bool Share::isInvited() const
{
    // A status other than "waiting" or "invited" makes both checks false.
    return m_status == QLatin1String("invited");
}

Invitation Invitation::fromJson(simdjson::dom::element json)
{
    const json::ObjectFields fields(json);
    Invitation invitation;
    invitation.m_id = json::requiredInt(fields, "id");
    invitation.m_targetKind = json::optionalText(fields, "target_kind", QStringLiteral("list"));
    invitation.m_targetName = json::optionalText(fields, "target_name");
    invitation.m_access = json::optionalText(fields, "access", readAccess);
    invitation.m_fromName = json::optionalText(fields, "from_name");
    invitation.m_fromEmail = json::optionalText(fields, "from_email");
    return invitation;
}

bool Invitation::canEdit() const
{
    // Only the exact text "write" grants editing, so the "read" default and any unknown value give
    // view-only.
    return m_access == QLatin1String("write");
}

QString Invitation::accessLabel() const
{
    return canEdit() ? QStringLiteral("add and tick off tasks") : QStringLiteral("view");
}

PublicLink PublicLink::fromJson(simdjson::dom::element json)
{
    const json::ObjectFields fields(json);
    PublicLink link;
    link.m_id = json::requiredInt(fields, "id");
    link.m_url = json::optionalText(fields, "url");
    json::checkBool(fields, "is_active");
    link.m_showCompleted = json::optionalBool(fields, "show_completed", true);
    // A missing "view_count" reads as 0 views.
    link.m_viewCount = json::optionalInt(fields, "view_count").value_or(0);
    link.m_lastViewedAt = json::optionalInstant(fields, "last_viewed_at");
    return link;
}

QVariantList SharingInfo::qmlShares() const
{
    return toVariantList(m_shares);
}
