#pragma once

#include <QColor>
#include <QDate>
#include <QDateTime>
#include <QExplicitlySharedDataPointer>
#include <QList>
#include <QObject>
#include <QSharedData>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <simdjson.h>

#include <optional>

// Optional values reach QML as a pair of properties: hasX tells whether the value is there, and
// x holds it (0, "" or an invalid date or date-time when it is not).

// One reminder of a task.
class Reminder
{
    Q_GADGET
    QML_VALUE_TYPE(reminder)
    Q_PROPERTY(qint64 id READ id CONSTANT)
    Q_PROPERTY(QDateTime remindAt READ remindAt CONSTANT)

public:
    Reminder() = default;

    // "remind_at" is required and read as ISO-8601.
    static Reminder fromJson(simdjson::dom::element json);

    qint64 id() const { return m_id; }
    // Local time; kept as the instant that was read and converted when asked, because a local
    // conversion asks the system for its zone each time and a long list reads many reminders.
    QDateTime remindAt() const { return m_remindAt.toLocalTime(); }
    qint64 remindAtMs() const { return m_remindAt.toMSecsSinceEpoch(); }

    // The label of the reminder at `index` among `count`: "1st reminder", "2nd reminder", …, and
    // "Final reminder" for the last one.
    static QString labelFor(qsizetype index, qsizetype count);

    friend bool operator==(const Reminder &, const Reminder &) = default;

private:
    qint64 m_id = 0;
    QDateTime m_remindAt;
};

// One file attached to a task.
class Attachment
{
    Q_GADGET
    QML_VALUE_TYPE(attachment)
    Q_PROPERTY(qint64 id READ id CONSTANT)
    Q_PROPERTY(QString name READ name CONSTANT)
    Q_PROPERTY(QString sizeLabel READ sizeLabel CONSTANT)
    Q_PROPERTY(QString contentType READ contentType CONSTANT)
    Q_PROPERTY(QString url READ url CONSTANT)

public:
    Attachment() = default;

    static Attachment fromJson(simdjson::dom::element json);

    qint64 id() const { return m_id; }
    const QString &name() const { return m_name; }
    // The service's own display text of the size.
    const QString &sizeLabel() const { return m_sizeLabel; }
    const QString &contentType() const { return m_contentType; }
    // The complete address of the file's bytes.
    const QString &url() const { return m_url; }

    friend bool operator==(const Attachment &, const Attachment &) = default;

private:
    qint64 m_id = 0;
    QString m_name;
    QString m_sizeLabel;
    QString m_contentType;
    QString m_url;
};

// Hour and minute of a task's due time.
struct DueTimeParts
{
    int hour = 0;
    int minute = 0;

    friend bool operator==(const DueTimeParts &, const DueTimeParts &) = default;
};

// One task. Immutable; copies share one block of data, so lists of tasks are cheap to copy and
// compare.
class Todo
{
    Q_GADGET
    QML_VALUE_TYPE(todo)
    Q_PROPERTY(qint64 id READ id CONSTANT)
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString notes READ notes CONSTANT)
    Q_PROPERTY(bool hasCategoryId READ hasCategoryId CONSTANT)
    Q_PROPERTY(qint64 categoryId READ qmlCategoryId CONSTANT)
    Q_PROPERTY(bool hasCategoryName READ hasCategoryName CONSTANT)
    Q_PROPERTY(QString categoryName READ qmlCategoryName CONSTANT)
    Q_PROPERTY(bool hasCategoryColor READ hasCategoryColor CONSTANT)
    Q_PROPERTY(QString categoryColor READ qmlCategoryColor CONSTANT)
    Q_PROPERTY(qint64 priority READ priority CONSTANT)
    Q_PROPERTY(QString priorityLabel READ priorityLabel CONSTANT)
    Q_PROPERTY(bool hasDueDate READ hasDueDate CONSTANT)
    Q_PROPERTY(QDate dueDate READ qmlDueDate CONSTANT)
    Q_PROPERTY(bool hasDueTime READ hasDueTime CONSTANT)
    Q_PROPERTY(QString dueTime READ qmlDueTime CONSTANT)
    Q_PROPERTY(bool completed READ completed CONSTANT)
    Q_PROPERTY(bool autoComplete READ autoComplete CONSTANT)
    Q_PROPERTY(bool hasEstimatedMinutes READ hasEstimatedMinutes CONSTANT)
    Q_PROPERTY(qint64 estimatedMinutes READ qmlEstimatedMinutes CONSTANT)
    Q_PROPERTY(QString access READ access CONSTANT)
    Q_PROPERTY(bool isShared READ isShared CONSTANT)
    Q_PROPERTY(bool hasOwnerName READ hasOwnerName CONSTANT)
    Q_PROPERTY(QString ownerName READ qmlOwnerName CONSTANT)
    Q_PROPERTY(QVariantList reminders READ qmlReminders CONSTANT)
    Q_PROPERTY(QVariantList attachments READ qmlAttachments CONSTANT)
    Q_PROPERTY(bool canEdit READ canEdit CONSTANT)
    Q_PROPERTY(bool isMine READ isMine CONSTANT)
    Q_PROPERTY(bool hasDueAt READ hasDueAt CONSTANT)
    Q_PROPERTY(QDateTime dueAt READ qmlDueAt CONSTANT)
    Q_PROPERTY(bool hasDueTimeLabel READ hasDueTime CONSTANT)
    Q_PROPERTY(QString dueTimeLabel READ qmlDueTimeLabel CONSTANT)
    Q_PROPERTY(bool hasDueTimeParts READ hasDueTimeParts CONSTANT)
    Q_PROPERTY(int dueTimeHour READ qmlDueTimeHour CONSTANT)
    Q_PROPERTY(int dueTimeMinute READ qmlDueTimeMinute CONSTANT)
    Q_PROPERTY(QColor categoryColorValue READ categoryColorValue CONSTANT)

public:
    // An empty task (id 0, no title); real tasks come from fromJson.
    Todo();

    // Reads one task object; throws FormatError on a missing required key or a value of the
    // wrong type. Unparsable "due_date" text gives an undated task.
    static Todo fromJson(simdjson::dom::element json);

    // This task with another completed flag; the reminder and attachment lists are shared.
    Todo copyWith(bool completed) const;
    // This task due at another moment (its date and hour:minute), with another estimate when one
    // is given; what the service would send back after such a change.
    Todo rescheduledTo(const QDateTime &due, std::optional<qint64> estimatedMinutes) const;

    qint64 id() const { return d->id; }
    const QString &title() const { return d->title; }
    const QString &notes() const { return d->notes; }
    const std::optional<qint64> &categoryId() const { return d->categoryId; }
    const std::optional<QString> &categoryName() const { return d->categoryName; }
    // The group's colour as sent ("#" and six hexadecimal digits).
    const std::optional<QString> &categoryColor() const { return d->categoryColor; }
    // 1 low, 2 medium, 3 high.
    qint64 priority() const { return d->priority; }
    // The service's display text of the priority; shown as it is.
    const QString &priorityLabel() const { return d->priorityLabel; }
    const std::optional<QDate> &dueDate() const { return d->dueDate; }
    // As sent: "HH:mm", possibly followed by ":ss".
    const std::optional<QString> &dueTime() const { return d->dueTime; }
    bool completed() const { return d->completed; }
    bool autoComplete() const { return d->autoComplete; }
    const std::optional<qint64> &estimatedMinutes() const { return d->estimatedMinutes; }
    // The signed-in person's right: "owner", "write" or "read"; anything else is view-only.
    const QString &access() const { return d->access; }
    bool isShared() const { return d->isShared; }
    const std::optional<QString> &ownerName() const { return d->ownerName; }
    const QList<Reminder> &reminders() const { return d->reminders; }
    const QList<Attachment> &attachments() const { return d->attachments; }

    bool canEdit() const;
    bool isMine() const;
    // The due day at the due time in local time; none without a due date or a due time.
    std::optional<QDateTime> dueAt() const;
    // Hour and minute of the due time ("09:30" of "09:30:00").
    std::optional<QString> dueTimeLabel() const;
    // None without a due time or when its hour is not a number.
    std::optional<DueTimeParts> dueTimeParts() const;
    // The group's colour, slate grey when there is none or it does not parse.
    QColor categoryColorValue() const;

    friend bool operator==(const Todo &a, const Todo &b) { return a.d == b.d || *a.d == *b.d; }

private:
    struct Fields
    {
        qint64 id = 0;
        QString title;
        QString notes;
        std::optional<qint64> categoryId;
        std::optional<QString> categoryName;
        std::optional<QString> categoryColor;
        qint64 priority = 2;
        QString priorityLabel;
        std::optional<QDate> dueDate;
        std::optional<QString> dueTime;
        bool completed = false;
        bool autoComplete = false;
        std::optional<qint64> estimatedMinutes;
        QString access;
        bool isShared = false;
        std::optional<QString> ownerName;
        QList<Reminder> reminders;
        QList<Attachment> attachments;

        friend bool operator==(const Fields &, const Fields &) = default;
    };
    struct Data : QSharedData, Fields
    {
    };

    explicit Todo(Data *data) : d(data) { }

    bool hasCategoryId() const { return d->categoryId.has_value(); }
    qint64 qmlCategoryId() const { return d->categoryId.value_or(0); }
    bool hasCategoryName() const { return d->categoryName.has_value(); }
    QString qmlCategoryName() const { return d->categoryName.value_or(QString()); }
    bool hasCategoryColor() const { return d->categoryColor.has_value(); }
    QString qmlCategoryColor() const { return d->categoryColor.value_or(QString()); }
    bool hasDueDate() const { return d->dueDate.has_value(); }
    QDate qmlDueDate() const { return d->dueDate.value_or(QDate()); }
    bool hasDueTime() const { return d->dueTime.has_value(); }
    QString qmlDueTime() const { return d->dueTime.value_or(QString()); }
    bool hasEstimatedMinutes() const { return d->estimatedMinutes.has_value(); }
    qint64 qmlEstimatedMinutes() const { return d->estimatedMinutes.value_or(0); }
    bool hasOwnerName() const { return d->ownerName.has_value(); }
    QString qmlOwnerName() const { return d->ownerName.value_or(QString()); }
    QVariantList qmlReminders() const;
    QVariantList qmlAttachments() const;
    bool hasDueAt() const { return d->dueDate && d->dueTime; }
    QDateTime qmlDueAt() const { return dueAt().value_or(QDateTime()); }
    QString qmlDueTimeLabel() const { return dueTimeLabel().value_or(QString()); }
    bool hasDueTimeParts() const { return dueTimeParts().has_value(); }
    int qmlDueTimeHour() const { return dueTimeParts().value_or(DueTimeParts()).hour; }
    int qmlDueTimeMinute() const { return dueTimeParts().value_or(DueTimeParts()).minute; }

    QExplicitlySharedDataPointer<const Data> d;
};
