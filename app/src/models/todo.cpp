/*
 * Reads tasks, with their reminders and attachments, from JSON into one shared block of fields
 * that is never changed after it is built. copyWith and rescheduledTo copy the block and alter the
 * copy, so the original and its other copies stay as they were. Derived views such as the due
 * instant, the due time parts, the time label and the colour are parsed from the stored text on
 * each call. Default-constructed tasks all point at one static empty block.
 */
#include "models/todo.h"

#include "models/access_names.h"
#include "models/color_text.h"
#include "models/local_time.h"
#include "models/record_read.h"
#include "models/variant_list.h"

#include <array>

namespace {

// The same string serves as the parse default and as the table entry, so a missing label and a
// sent "Medium" hold equal values.
const QString medium = QStringLiteral("Medium");

// The values that come on nearly every task, shared instead of copied per task.
const std::array<json::KnownText, 3> accessValues { {
    { "owner", ownerAccess },
    { "write", writeAccess },
    { "read", QStringLiteral("read") },
} };
const std::array<json::KnownText, 3> priorityLabels { {
    { "Low", QStringLiteral("Low") },
    { "Medium", medium },
    { "High", QStringLiteral("High") },
} };

const QRgb slateGrey = 0xFF94A3B8;

// Gives none for empty or non-numeric text, so a malformed piece stays distinguishable from 0.
std::optional<int> decimal(QStringView piece)
{
    bool ok = false;
    const int value = piece.toInt(&ok);
    return ok ? std::optional(value) : std::nullopt;
}

// The due time split at ":": hour and minute as numbers, or none for a piece that is not one.
// A missing minute piece reads as 0; further pieces (seconds) are ignored.
struct TimePieces
{
    std::optional<int> hour;
    std::optional<int> minute;
};

// "14" gives {14, 0}. "09:30:00" gives a rest of "30:00", which is cut at its colon to "30". With
// a rest of "30", indexOf returns -1 and left keeps the whole rest. "9:" leaves an empty minute
// piece, which reads as none.
TimePieces splitTime(QStringView text)
{
    const qsizetype firstColon = text.indexOf(u':');
    if (firstColon < 0)
        return { decimal(text), 0 };
    const QStringView rest = text.mid(firstColon + 1);
    return { decimal(text.left(firstColon)), decimal(rest.left(rest.indexOf(u':'))) };
}

} // namespace

Reminder Reminder::fromJson(simdjson::dom::element json)
{
    const json::ObjectFields fields(json);
    Reminder reminder;
    reminder.m_id = json::requiredInt(fields, "id");
    reminder.m_remindAt = json::requiredInstant(fields, "remind_at");
    return reminder;
}

QString Reminder::labelFor(qsizetype index, qsizetype count)
{
    // The last index, and any index past it (including when count is 0), is labelled final.
    if (index >= count - 1)
        return QStringLiteral("Final reminder");
    const qsizetype number = index + 1;
    const qsizetype lastTwo = number % 100;
    const qsizetype last = number % 10;
    // The 11 to 13 check comes first, so index 10 gives "11th" and index 21 gives "22nd".
    const char *suffix = (lastTwo >= 11 && lastTwo <= 13) ? "th"
                       : last == 1                          ? "st"
                       : last == 2                          ? "nd"
                       : last == 3                          ? "rd"
                                                            : "th";
    return QString::number(number) + QLatin1String(suffix) + QStringLiteral(" reminder");
}

Attachment Attachment::fromJson(simdjson::dom::element json)
{
    const json::ObjectFields fields(json);
    Attachment attachment;
    attachment.m_id = json::requiredInt(fields, "id");
    attachment.m_name = json::optionalText(fields, "name", QStringLiteral("file"));
    json::checkInt(fields, "size_bytes");
    attachment.m_sizeLabel = json::optionalText(fields, "size_label");
    attachment.m_contentType = json::optionalText(fields, "content_type");
    attachment.m_url = json::optionalText(fields, "url");
    return attachment;
}

Todo::Todo()
{
    static const QExplicitlySharedDataPointer<const Data> empty([] {
        auto *data = new Data;
        data->priorityLabel = medium;
        data->access = ownerAccess;
        return data;
    }());
    d = empty;
}

Todo Todo::fromJson(simdjson::dom::element json)
{
    const json::ObjectFields fields(json);
    auto *data = new Data;
    Todo todo(data);
    data->id = json::requiredInt(fields, "id");
    data->title = json::requiredText(fields, "title");
    data->notes = json::optionalText(fields, "notes");
    data->categoryId = json::optionalInt(fields, "category");
    data->categoryName = json::maybeRepeatedText(fields, "category_name");
    data->categoryColor = json::maybeRepeatedText(fields, "category_color");
    // A task missing both priority keys still gets 2 and "Medium", which keeps the number and the
    // label consistent.
    data->priority = json::optionalInt(fields, "priority").value_or(2);
    data->priorityLabel = json::optionalKnownText(fields, "priority_label", medium, priorityLabels);
    data->dueDate = json::optionalDay(fields, "due_date");
    data->dueTime = json::nonEmptyRepeatedText(fields, "due_time");
    data->completed = json::optionalBool(fields, "completed", false);
    data->autoComplete = json::optionalBool(fields, "auto_complete", false);
    data->estimatedMinutes = json::optionalInt(fields, "estimated_minutes");
    data->access = json::optionalKnownText(fields, "access", ownerAccess, accessValues);
    data->isShared = json::optionalBool(fields, "is_shared", false);
    data->ownerName = json::maybeRepeatedText(fields, "owner_name");
    data->reminders = json::optionalList<Reminder>(fields, "reminders");
    data->attachments = json::optionalList<Attachment>(fields, "attachments");
    return todo;
}

Todo Todo::copyWith(bool completed) const
{
    auto *data = new Data(*d);
    // Only the new block is changed, and tasks that still share the old one keep their flag.
    data->completed = completed;
    return Todo(data);
}

Todo Todo::rescheduledTo(const QDateTime &due, std::optional<qint64> estimatedMinutes) const
{
    auto *data = new Data(*d);
    data->dueDate = due.date();
    // Seconds are dropped, and the date and time are taken in due's own time spec. The estimate is
    // replaced only when one is given.
    data->dueTime = due.time().toString(QStringLiteral("HH:mm"));
    if (estimatedMinutes)
        data->estimatedMinutes = estimatedMinutes;
    return Todo(data);
}

bool Todo::canEdit() const
{
    return d->access == ownerAccess || d->access == writeAccess;
}

bool Todo::isMine() const
{
    return d->access == ownerAccess;
}

std::optional<QDateTime> Todo::dueAt() const
{
    if (!d->dueDate || !d->dueTime)
        return std::nullopt;
    // Unlike dueTimeParts, a non-numeric hour or minute reads as 0 here instead of giving none.
    const TimePieces pieces = splitTime(*d->dueTime);
    // Out-of-range values carry over: hour 25 is 01:00 of the next day.
    const qint64 minutes = qint64(pieces.hour.value_or(0)) * 60 + pieces.minute.value_or(0);
    // This is floor division, so that negative totals borrow a whole day. For example, "25:00"
    // gives 1500 minutes, which is day +1 at 01:00. "-1:30" gives -30 minutes, which is day -1 at
    // 23:30.
    const qint64 days = minutes >= 0 ? minutes / 1440 : -((-minutes + 1439) / 1440);
    const qint64 minuteOfDay = minutes - days * 1440;
    return localDateTime(d->dueDate->addDays(days), QTime(int(minuteOfDay / 60), int(minuteOfDay % 60)));
}

std::optional<QString> Todo::dueTimeLabel() const
{
    if (!d->dueTime)
        return std::nullopt;
    // "09:30:00" gives "09:30", while a short form like "9:30" is returned whole.
    return d->dueTime->left(5);
}

std::optional<DueTimeParts> Todo::dueTimeParts() const
{
    if (!d->dueTime)
        return std::nullopt;
    const TimePieces pieces = splitTime(*d->dueTime);
    if (!pieces.hour)
        return std::nullopt;
    return DueTimeParts { *pieces.hour, pieces.minute.value_or(0) };
}

QColor Todo::categoryColorValue() const
{
    return colorFromText(d->categoryColor.value_or(QString())).value_or(QColor::fromRgba(slateGrey));
}

QVariantList Todo::qmlReminders() const
{
    return toVariantList(d->reminders);
}

QVariantList Todo::qmlAttachments() const
{
    return toVariantList(d->attachments);
}
