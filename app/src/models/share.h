#pragma once

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <simdjson.h>

#include <optional>

// The sharing records. Optional values reach QML as hasX plus x, as on Todo.

// One person with whom a task or group is shared.
class Share
{
    Q_GADGET
    QML_VALUE_TYPE(share)
    Q_PROPERTY(qint64 id READ id CONSTANT)
    Q_PROPERTY(QString email READ email CONSTANT)
    Q_PROPERTY(QString access READ access CONSTANT)
    Q_PROPERTY(QString status READ status CONSTANT)
    Q_PROPERTY(bool hasPerson READ hasPerson CONSTANT)
    Q_PROPERTY(QString person READ qmlPerson CONSTANT)
    Q_PROPERTY(QString inviteUrl READ inviteUrl CONSTANT)
    Q_PROPERTY(bool hasLastSeenAt READ hasLastSeenAt CONSTANT)
    Q_PROPERTY(QDateTime lastSeenAt READ qmlLastSeenAt CONSTANT)
    Q_PROPERTY(bool isWaiting READ isWaiting CONSTANT)
    Q_PROPERTY(bool isInvited READ isInvited CONSTANT)

public:
    Share() = default;

    // Throws FormatError on a missing id or email, or a value of the wrong type.
    static Share fromJson(simdjson::dom::element json);

    qint64 id() const { return m_id; }
    // The address the invitation went to.
    const QString &email() const { return m_email; }
    // "read" (can view) or "write" (can edit).
    const QString &access() const { return m_access; }
    // "waiting", "invited", or anything else for a share in use.
    const QString &status() const { return m_status; }
    // The name to show; the e-mail address stands in when there is none.
    const std::optional<QString> &person() const { return m_person; }
    const QString &inviteUrl() const { return m_inviteUrl; }
    // As parsed, not converted to local time; none when the text does not parse.
    const std::optional<QDateTime> &lastSeenAt() const { return m_lastSeenAt; }

    // The address belongs to no account yet.
    bool isWaiting() const;
    // An account exists and has not accepted yet.
    bool isInvited() const;

    friend bool operator==(const Share &, const Share &) = default;

private:
    bool hasPerson() const { return m_person.has_value(); }
    QString qmlPerson() const { return m_person.value_or(QString()); }
    bool hasLastSeenAt() const { return m_lastSeenAt.has_value(); }
    QDateTime qmlLastSeenAt() const { return m_lastSeenAt.value_or(QDateTime()); }

    qint64 m_id = 0;
    QString m_email;
    QString m_access;
    QString m_status;
    std::optional<QString> m_person;
    QString m_inviteUrl;
    std::optional<QDateTime> m_lastSeenAt;
};

// A share offered to the signed-in person.
class Invitation
{
    Q_GADGET
    QML_VALUE_TYPE(invitation)
    Q_PROPERTY(qint64 id READ id CONSTANT)
    Q_PROPERTY(QString targetKind READ targetKind CONSTANT)
    Q_PROPERTY(QString targetName READ targetName CONSTANT)
    Q_PROPERTY(QString access READ access CONSTANT)
    Q_PROPERTY(QString fromName READ fromName CONSTANT)
    Q_PROPERTY(QString fromEmail READ fromEmail CONSTANT)
    Q_PROPERTY(bool canEdit READ canEdit CONSTANT)
    Q_PROPERTY(QString accessLabel READ accessLabel CONSTANT)

public:
    Invitation() = default;

    static Invitation fromJson(simdjson::dom::element json);

    qint64 id() const { return m_id; }
    const QString &targetKind() const { return m_targetKind; }
    const QString &targetName() const { return m_targetName; }
    const QString &access() const { return m_access; }
    const QString &fromName() const { return m_fromName; }
    const QString &fromEmail() const { return m_fromEmail; }

    bool canEdit() const;
    // "add and tick off tasks" with edit rights, else "view".
    QString accessLabel() const;

    friend bool operator==(const Invitation &, const Invitation &) = default;

private:
    qint64 m_id = 0;
    QString m_targetKind;
    QString m_targetName;
    QString m_access;
    QString m_fromName;
    QString m_fromEmail;
};

// The public read-only link of a task or group.
class PublicLink
{
    Q_GADGET
    QML_VALUE_TYPE(publicLink)
    Q_PROPERTY(qint64 id READ id CONSTANT)
    Q_PROPERTY(QString url READ url CONSTANT)
    Q_PROPERTY(bool showCompleted READ showCompleted CONSTANT)
    Q_PROPERTY(qint64 viewCount READ viewCount CONSTANT)
    Q_PROPERTY(bool hasLastViewedAt READ hasLastViewedAt CONSTANT)
    Q_PROPERTY(QDateTime lastViewedAt READ qmlLastViewedAt CONSTANT)

public:
    PublicLink() = default;

    static PublicLink fromJson(simdjson::dom::element json);

    qint64 id() const { return m_id; }
    const QString &url() const { return m_url; }
    bool showCompleted() const { return m_showCompleted; }
    qint64 viewCount() const { return m_viewCount; }
    // As parsed, not converted to local time; none when the text does not parse.
    const std::optional<QDateTime> &lastViewedAt() const { return m_lastViewedAt; }

    friend bool operator==(const PublicLink &, const PublicLink &) = default;

private:
    bool hasLastViewedAt() const { return m_lastViewedAt.has_value(); }
    QDateTime qmlLastViewedAt() const { return m_lastViewedAt.value_or(QDateTime()); }

    qint64 m_id = 0;
    QString m_url;
    bool m_showCompleted = true;
    qint64 m_viewCount = 0;
    std::optional<QDateTime> m_lastViewedAt;
};

// What the share screen shows for one task or group: its people, in the service's order, and
// its public link if it has one.
class SharingInfo
{
    Q_GADGET
    QML_VALUE_TYPE(sharingInfo)
    Q_PROPERTY(QVariantList shares READ qmlShares CONSTANT)
    Q_PROPERTY(bool hasLink READ hasLink CONSTANT)
    Q_PROPERTY(PublicLink link READ qmlLink CONSTANT)

public:
    SharingInfo() = default;
    SharingInfo(QList<Share> shares, std::optional<PublicLink> link) :
        m_shares(std::move(shares)), m_link(std::move(link))
    {
    }

    const QList<Share> &shares() const { return m_shares; }
    const std::optional<PublicLink> &link() const { return m_link; }

    friend bool operator==(const SharingInfo &, const SharingInfo &) = default;

private:
    QVariantList qmlShares() const;
    bool hasLink() const { return m_link.has_value(); }
    PublicLink qmlLink() const { return m_link.value_or(PublicLink()); }

    QList<Share> m_shares;
    std::optional<PublicLink> m_link;
};
